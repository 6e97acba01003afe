// page_api.h: practice for the page, as JSON texts in and out. Nothing here
// touches a file or a process, so the browser edition can build it.
//
//   problem_json(topic, seed, student, index)
//     {"topic", "index", "given": [line, ...],
//      "cells": [{"row", "column", "question"}, ...]}
//   check_json(topic, seed, student, index, answers)
//     answers: a JSON array, one entry per cell, a string or null (not yet
//     answered); gives {"verdicts": [text or null, ...], "right", "cells",
//     "mistake": name or null, "explanation": [step, ...] once every cell is
//     answered, else null}
//   key_json(topic, seed, student, index)
//     {"values": [...], "explanation": [...]}
// index counts from 1; an unknown topic or bad answers give {"error": text}.
#pragma once

#include <string>

namespace practice {

std::string problem_json(const std::string& topic, const std::string& seed,
                         const std::string& student, int index);
std::string check_json(const std::string& topic, const std::string& seed,
                       const std::string& student, int index, const std::string& answers);
std::string key_json(const std::string& topic, const std::string& seed, const std::string& student,
                     int index);

}  // namespace practice
