// study_module.cpp: the page's one entry point into the study layer,
//   osdemo_study('{"call": "PART.NAME", ...}') -> JSON text
// with the answer of that call, {"error": MESSAGE} for bad input, and
// {"parts": [...]} for the call "parts": the parts this build holds
// ("explain", "compare", "practice").
#include <emscripten/emscripten.h>

#include <exception>
#include <set>
#include <string>

#include "calls.h"

namespace {

StudyCalls all_calls() {
  StudyCalls calls;
#ifdef OSDEMO_STUDY_EXPLAIN
  add_explain_calls(calls);
#endif
#ifdef OSDEMO_STUDY_COMPARE
  add_compare_calls(calls);
#endif
#ifdef OSDEMO_STUDY_PRACTICE
  add_practice_calls(calls);
#endif
  return calls;
}

nlohmann::json answer(const std::string& text) {
  static const StudyCalls calls = all_calls();
  const nlohmann::json request = nlohmann::json::parse(text, nullptr, false);
  if (!request.is_object() || !request.contains("call") || !request["call"].is_string())
    return {{"error", "a request is an object naming its call"}};
  const std::string name = request["call"];
  if (name == "parts") {
    std::set<std::string> parts;
    for (const auto& [call, _] : calls) parts.insert(call.substr(0, call.find('.')));
    return {{"parts", parts}};
  }
  const auto found = calls.find(name);
  if (found == calls.end()) return {{"error", "this page has no study call " + name}};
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
