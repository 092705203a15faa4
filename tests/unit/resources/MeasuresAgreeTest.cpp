// The windows' and pictures' measures are written twice: resources/Measures.h
// for the program, resources/measures.py for the artwork and the harness. A
// change to one side alone would draw pictures for windows of another size, or
// have the e2e tier look for the windows in the wrong place.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>

#include "resources/Measures.h"

namespace {

using Pair = std::pair<int, int>;

// Every `NAME = ...` line of the module; a value that is not a pair of
// integers reads as nothing, so that it cannot agree.
std::map<std::string, std::optional<Pair>> PythonMeasures() {
    std::ifstream in(std::string(VENNIK_RESOURCES_DIR) + "/measures.py");
    EXPECT_TRUE(in) << "resources/measures.py cannot be read";
    const std::regex assignment(R"(^([A-Z][A-Z0-9_]*) = (.*)$)");
    const std::regex pair(R"(^\((-?\d+), (-?\d+)\)\s*(#.*)?$)");
    std::map<std::string, std::optional<Pair>> out;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, assignment)) continue;
        const std::string name = m[1];
        const std::string value = m[2];
        std::smatch v;
        out[name] = std::regex_match(value, v, pair) ? std::optional<Pair>{{std::stoi(v[1]), std::stoi(v[2])}}
                                                     : std::nullopt;
    }
    return out;
}

TEST(Measures, ThePythonModuleHoldsExactlyTheProgramsMeasures) {
    const std::map<std::string, Pair> program = {
        {"MASCOT_WINDOW", {res::kMascotWindow.width, res::kMascotWindow.height}},
        {"MASCOT_PICTURE", {res::kMascotPicture.width, res::kMascotPicture.height}},
        {"BALLOON_WINDOW", {res::kBalloonWindow.width, res::kBalloonWindow.height}},
        {"ABOUT_PICTURE", {res::kAboutPicture.width, res::kAboutPicture.height}},
        {"ASSENT_PICTURE", {res::kAssentPicture.width, res::kAssentPicture.height}},
        {"BALLOON_OFFSET", {res::kBalloonOffset.x, res::kBalloonOffset.y}},
        {"PICTURE_AT", {res::kPictureAt.x, res::kPictureAt.y}},
    };
    const auto python = PythonMeasures();
    for (const auto& [name, value] : program) {
        SCOPED_TRACE(name);
        const auto found = python.find(name);
        ASSERT_NE(found, python.end()) << "not in measures.py";
        ASSERT_TRUE(found->second.has_value()) << "not a pair of integers in measures.py";
        EXPECT_EQ(found->second->first, value.first);
        EXPECT_EQ(found->second->second, value.second);
    }
    for (const auto& [name, value] : python) {
        EXPECT_TRUE(program.contains(name)) << name << " is in measures.py but not in Measures.h";
    }
}

}  // namespace
