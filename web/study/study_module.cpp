// study_module.cpp: the entry point of a study module for the page,
//   osdemo_study('{"call": "PART.NAME", ...}') -> JSON text
// with the answer of that call, or {"error": MESSAGE} for bad input.
#include <emscripten/emscripten.h>

#include <exception>
#include <string>

#include "web/study/calls.h"

namespace {

StudyCalls all_calls() {
  StudyCalls calls;
  add_calls(calls);
  return calls;
}

nlohmann::json answer(const std::string& text) {
  static const StudyCalls calls = all_calls();
  const nlohmann::json request = nlohmann::json::parse(text, nullptr, false);
  if (!request.is_object() || !request.contains("call") || !request["call"].is_string())
    return {{"error", "a request is an object naming its call"}};
  const std::string name = request["call"];
  const auto found = calls.find(name);
  if (found == calls.end()) return {{"error", "no study call " + name}};
  try {
    return found->second(request);
  } catch (const std::exception& error) {
    return {{"error", error.what()}};
  }
}

}  // namespace

// The answer stays valid until the next call: the page copies it at once.
extern "C" EMSCRIPTEN_KEEPALIVE const char* osdemo_study(const char* request) {
  static std::string text;
  // A record may hold an answer that is not UTF-8: such bytes are replaced.
  text = answer(request).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.c_str();
}
