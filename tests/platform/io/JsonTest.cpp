/*
 * Checks that JSON is written, parsed and read into variables without losing values or throwing.
 * The float tests share RoundTrip, which sends one value through DumpJsonLine, ParseJson and
 * JsonMemberReader. The reader tests start from literal text and variables that already hold
 * values, so a refused or absent member shows as an unchanged variable. Refusals are also looked
 * for in Problems() and in a Log, while absent members appear in Missing().
 */
#include "platform/io/Json.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "TempFolder.h"

namespace tv {
namespace {

// Comparing bit patterns tells -0.0 from 0.0, which == on floats would call equal. memcpy reads
// the bits without breaking the aliasing rules.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// Writes one float member, reads it back the way a save file is read.
float RoundTrip(float value, std::string* text = nullptr) {
  OrderedJson obj;
  obj["v"] = JsonFloat(value);
  auto line = DumpJsonLine(obj);
  EXPECT_TRUE(line.Ok()) << line.Error();
  // The line is {"v":TEXT} with no spaces or newline, so five characters precede the text and one
  // follows it. For {"v":0.1}, nine characters long, this takes three from index 5.
  if (text) *text = line.Value().substr(5, line.Value().size() - 6);
  auto parsed = ParseJson(line.Value());
  EXPECT_TRUE(parsed.Ok()) << parsed.Error();
  float back = std::numeric_limits<float>::quiet_NaN();
  JsonMemberReader(parsed.Value(), "test").Read("v", back);
  return back;
}

TEST(Json, FloatsPrintInTheirShortestForm) {
  struct Case {
    float value;
    const char* text;
  };
  // Whole numbers keep ".0" and exponents have at least two digits. The table reaches the edges of
  // the type: 3.4028235e38 is the largest float, 1.1754944e-38 the smallest normal one and 1e-45
  // the smallest subnormal.
  const Case cases[] = {
      {0.8889498f, "0.8889498"},     {0.7878905f, "0.7878905"}, {0.6958469f, "0.6958469"},
      {0.1f, "0.1"},                 {1.0f, "1.0"},             {0.0f, "0.0"},
      {-0.0f, "-0.0"},               {-2.5f, "-2.5"},           {100.0f, "100.0"},
      {16777216.0f, "16777216.0"},   {1e20f, "1e+20"},          {1e-5f, "1e-05"},
      {3.4028235e38f, "3.4028235e+38"}, {1.1754944e-38f, "1.1754944e-38"}, {1e-45f, "1e-45"},
      // nlohmann's own dumper prints these two with 17 digits.
      {0.0010036248f, "0.0010036248"}, {1.836721e-39f, "1.836721e-39"},
  };
  for (const auto& c : cases) {
    std::string text;
    float back = RoundTrip(c.value, &text);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(Bits(back), Bits(c.value)) << c.text;
  }
}

TEST(Json, EveryFloatReadsBackExactly) {
  // A strided sweep over all bit patterns; also checks the text is the float's shortest form.
  // Off-line, the same check over all 2^32 patterns found only +-7.038531e-26 printing longer
  // (exactly, with 17 digits), which is why they are checked on their own below.
  for (uint64_t b = 0; b < (1ull << 32); b += 99991) {
    // b stays below 2^32, so the cast loses nothing. The counter is 64 bits wide because a 32-bit
    // one would wrap and never reach the bound. The stride gives 42,954 patterns.
    uint32_t bits = uint32_t(b);
    float f;
    std::memcpy(&f, &bits, 4);
    if (!std::isfinite(f)) continue;
    std::string text;
    float back = RoundTrip(f, &text);
    ASSERT_EQ(Bits(back), bits) << text;
    char shortest[32];
    auto end = std::to_chars(shortest, shortest + sizeof shortest, f).ptr;
    std::string expected(shortest, end);
    // to_chars gives "100" for 100.0f where the writer gives "100.0"; text such as "1e+20" already
    // has an e and stays as it is.
    if (expected.find_first_of(".e") == std::string::npos) expected += ".0";
    ASSERT_EQ(text, expected);
  }
  for (float f : {7.038531e-26f, -7.038531e-26f}) EXPECT_EQ(Bits(RoundTrip(f)), Bits(f));
}

TEST(Json, NonFiniteFloatsBecomeNullAndKeepTheReadersValue) {
  std::string text;
  float back = RoundTrip(std::numeric_limits<float>::infinity(), &text);
  EXPECT_EQ(text, "null");
  EXPECT_TRUE(std::isnan(back));  // RoundTrip starts from NaN: the null was not taken
}

TEST(Json, DumpsOneLineInMemberOrder) {
  OrderedJson obj;
  obj["DataFilesCreated"] = true;
  // The quotes and the newline must come out escaped, since a raw newline would split the output
  // line; the two bytes of the UTF-8 letter pass through unchanged.
  obj["VehicleName"] = "Tom's \"Racer\"\n\xC3\xA9";
  obj["price"] = 1500;
  obj["Offset"] = -7;
  obj["SpeedValue"] = JsonFloat(0.8889498f);
  // nlohmann turns a brace list into an object when every entry is a pair that starts with a
  // string, so this is {"instanceID":0} rather than a nested array.
  obj["SelectedWheel"] = OrderedJson{{"instanceID", 0}};
  obj["list"] = OrderedJson::array({1, 2.5, nullptr});
  obj["empty"] = OrderedJson::object();
  auto line = DumpJsonLine(obj);
  ASSERT_TRUE(line.Ok()) << line.Error();
  EXPECT_EQ(line.Value(),
            "{\"DataFilesCreated\":true,\"VehicleName\":\"Tom's \\\"Racer\\\"\\n\xC3\xA9\",\"price\":1500,"
            "\"Offset\":-7,\"SpeedValue\":0.8889498,\"SelectedWheel\":{\"instanceID\":0},"
            "\"list\":[1,2.5,null],\"empty\":{}}");
  // Our writer and nlohmann's agree on everything but float digits.
  EXPECT_EQ(ParseJson(line.Value()).Value(), obj);
}

TEST(Json, DumpFailsInsteadOfThrowing) {
  OrderedJson badText;
  badText["name"] = std::string("\xFF\xFE");
  auto a = DumpJsonLine(badText);
  EXPECT_FALSE(a.Ok());
  EXPECT_FALSE(a.Error().empty());

  OrderedJson deep = OrderedJson::array();
  // Each pass wraps the previous value in one more array, 601 levels in the end; the move avoids
  // copying the growing tree. The writer refuses this depth although the parser takes 200,000
  // levels below, so text that parses cannot always be written back.
  for (int i = 0; i < 600; ++i) deep = OrderedJson::array({std::move(deep)});
  EXPECT_FALSE(DumpJsonLine(deep).Ok());

  EXPECT_FALSE(DumpJsonLine(OrderedJson::binary({1, 2, 3})).Ok());
}

TEST(Json, ParseReportsGarbageWithoutThrowing) {
  // Besides cut and malformed text, the list has a complete object followed by an extra brace, so
  // trailing characters must be refused, and two inputs that are not UTF-8: a lone 0xFF, and C0
  // AF, an overlong form of '/'.
  for (const char* text : {"", "{", "{\"a\":}", "nul", "{\"a\":1}}", "\xFF", "{\"a\":\"\xC0\xAF\"}"}) {
    auto parsed = ParseJson(text);
    EXPECT_FALSE(parsed.Ok()) << text;
    EXPECT_NE(parsed.Error().find("not valid JSON"), std::string::npos) << parsed.Error();
  }
  // Deep nesting must not blow the stack while parsing or freeing.
  std::string deep(200000, '[');
  EXPECT_FALSE(ParseJson(deep).Ok());
  deep += std::string(200000, ']');
  // parsed lives until the end of the test, so its destructor is what covers the freeing.
  auto parsed = ParseJson(deep);
  EXPECT_TRUE(parsed.Ok()) << parsed.Error();
}

TEST(JsonMemberReader, PartialObjectChangesOnlyWhatItHolds) {
  auto parsed = ParseJson(R"({"isUnlocked":true,"price":250,"HandlingValue":41.5,"VehicleName":"Bolt","Class":2})");
  ASSERT_TRUE(parsed.Ok());
  enum class VehicleClass { A, B, C };
  bool isUnlocked = false, hasVinyls = true;
  int price = 0, speedLevel = 1;
  float handling = 0, speed = 12.5f;
  std::string name = "old", maker = "Maker";
  VehicleClass cls = VehicleClass::A;

  Log log;
  log.SetEcho(false, false);
  JsonMemberReader reader(parsed.Value(), "X_Save.txt", &log);
  EXPECT_TRUE(reader.Read("isUnlocked", isUnlocked));
  EXPECT_TRUE(reader.Read("price", price));
  EXPECT_TRUE(reader.Read("HandlingValue", handling));
  EXPECT_TRUE(reader.Read("VehicleName", name));
  EXPECT_TRUE(reader.ReadEnum("Class", cls));
  EXPECT_FALSE(reader.Read("hasVinyls", hasVinyls));
  EXPECT_FALSE(reader.Read("SpeedLevel", speedLevel));
  EXPECT_FALSE(reader.Read("SpeedValue", speed));
  EXPECT_FALSE(reader.Read("CompanyName", maker));

  EXPECT_TRUE(isUnlocked);
  EXPECT_EQ(price, 250);
  EXPECT_EQ(handling, 41.5f);
  EXPECT_EQ(name, "Bolt");
  EXPECT_EQ(cls, VehicleClass::C);
  EXPECT_TRUE(hasVinyls);
  EXPECT_EQ(speedLevel, 1);
  EXPECT_EQ(speed, 12.5f);
  EXPECT_EQ(maker, "Maker");
  EXPECT_EQ(reader.Missing(), (std::vector<std::string>{"hasVinyls", "SpeedLevel", "SpeedValue", "CompanyName"}));
  EXPECT_TRUE(reader.Problems().empty());
  EXPECT_EQ(log.Count("X_Save.txt"), 0u);  // a shorter file is not worth a warning
}

TEST(JsonMemberReader, WrongTypesKeepTheValueAndNameTheMember) {
  auto parsed = ParseJson(R"({
    "flagAsNumber": 1, "intAsFloat": 1.5, "intAsText": "3", "intTooBig": 2147483648,
    "intTooSmall": -2147483649, "intAsBool": true, "floatAsText": "0.5", "floatTooBig": 1e39,
    "textAsNumber": 5, "textAsNull": null,
    "intMax": 2147483647, "intMin": -2147483648, "floatFromInt": 3, "floatMax": 3.4028235e+38,
    "floatMin": -3.4028235e+38})");
  ASSERT_TRUE(parsed.Ok()) << parsed.Error();
  Log log;
  log.SetEcho(false, false);
  JsonMemberReader reader(parsed.Value(), "Car_Save.txt", &log);

  bool flag = false;
  // The five refused int reads share this variable, so 7 has to survive each of them; f and s are
  // shared in the same way.
  int i = 7;
  float f = 0.25f;
  std::string s = "kept";
  EXPECT_FALSE(reader.Read("flagAsNumber", flag));
  for (const char* m : {"intAsFloat", "intAsText", "intTooBig", "intTooSmall", "intAsBool"})
    EXPECT_FALSE(reader.Read(m, i)) << m;
  for (const char* m : {"floatAsText", "floatTooBig"}) EXPECT_FALSE(reader.Read(m, f)) << m;
  for (const char* m : {"textAsNumber", "textAsNull"}) EXPECT_FALSE(reader.Read(m, s)) << m;
  EXPECT_FALSE(flag);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(f, 0.25f);
  EXPECT_EQ(s, "kept");
  ASSERT_EQ(reader.Problems().size(), 10u);
  EXPECT_EQ(reader.Problems()[0].member, "flagAsNumber");
  EXPECT_EQ(reader.Problems()[0].reason, "is an integer, expected a boolean");
  EXPECT_TRUE(log.Contains("Car_Save.txt: member \"intAsFloat\" is a fractional number, expected an integer in int range"));
  EXPECT_EQ(log.Count("kept the current value"), 10u);

  EXPECT_TRUE(reader.Read("intMax", i));
  EXPECT_EQ(i, 2147483647);
  EXPECT_TRUE(reader.Read("intMin", i));
  // 2147483648 does not fit an int, so writing the minimum as a negated literal would give a wider
  // type.
  EXPECT_EQ(i, -2147483647 - 1);
  EXPECT_TRUE(reader.Read("floatFromInt", f));
  EXPECT_EQ(f, 3.0f);
  // As a double, 3.4028235e+38 lies slightly above the largest float and only rounds to it.
  // Checking the double against that maximum would refuse the very text the writer produces for
  // it.
  EXPECT_TRUE(reader.Read("floatMax", f));
  EXPECT_EQ(f, std::numeric_limits<float>::max());
  EXPECT_TRUE(reader.Read("floatMin", f));
  EXPECT_EQ(f, -std::numeric_limits<float>::max());
}

// Doubles and lists of texts report wrong types as the other reads do; a list keeps its good entries.
TEST(JsonMemberReader, DoublesAndTextListsKeepTheValueOnAWrongType) {
  auto parsed = ParseJson(R"({"seconds": 2.5, "secondsAsText": "2", "names": ["a", 3, "b"], "namesAsText": "a"})");
  ASSERT_TRUE(parsed.Ok());
  Log log;
  log.SetEcho(false, false);
  JsonMemberReader reader(parsed.Value(), "sdk.json", &log);
  double d = 1;
  EXPECT_TRUE(reader.Read("seconds", d));
  EXPECT_EQ(d, 2.5);
  EXPECT_FALSE(reader.Read("secondsAsText", d));
  EXPECT_EQ(d, 2.5);
  std::vector<std::string> names{"kept"};
  EXPECT_FALSE(reader.Read("namesAsText", names));
  EXPECT_EQ(names, std::vector<std::string>{"kept"});
  // A list with some wrong entries still counts as read: the 3 is skipped and reported, and the
  // good entries replace "kept" instead of following it.
  EXPECT_TRUE(reader.Read("names", names));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(log.Contains("sdk.json: member \"names\" holds an integer, expected strings; skipped it"));
  EXPECT_TRUE(log.Contains("sdk.json: member \"secondsAsText\" is a string, expected a number"));
  EXPECT_EQ(reader.Problems().size(), 3u);
}

// Every way a JSON file fails to read is one warning naming the file and what the game does instead.
TEST(ReadJsonObjectFile, EachFailureIsOneWarningWithTheFallback) {
  test::TempFolder dir;
  const struct {
    const char* text;  // nullptr: no file
    const char* logged;
  } cases[] = {
      {nullptr, "Ads: cannot read "},
      {"{\"enabled\": ", "is not a JSON object: "},
      {"[1, 2]", "is not a JSON object: it holds an array"},
      {"{\"pad\": \"0123456789012345678901234567890123456789\"}", "bytes, more than the 32 a JSON file may hold; not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(no file)");
    auto file = dir / "sdk.json";
    std::filesystem::remove(file);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    if (c.text) std::ofstream(file) << c.text;
    Log log;
    log.SetEcho(false, false);
    // The first text in braces opens the warning and the second closes it after a semicolon. The
    // limit is 32 bytes: the padded object has 51 and is refused, while ok.json below has 18 and
    // is read.
    EXPECT_FALSE(ReadJsonObjectFile(file, log, {"Ads", "ads are off this run"}, 32));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains(c.logged)) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_TRUE(log.Contains("; ads are off this run"));
  }
  std::ofstream(dir / "ok.json") << R"({"enabled": false})";
  Log log;
  auto json = ReadJsonObjectFile(dir / "ok.json", log, {"Ads"}, 32);
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["enabled"], false);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(JsonMemberReader, NonObjectReadsNothing) {
  // All four texts are valid JSON, so parsing succeeds and it is the reader that has to refuse
  // them.
  for (const char* text : {"[1,2]", "\"text\"", "42", "null"}) {
    auto parsed = ParseJson(text);
    ASSERT_TRUE(parsed.Ok());
    Log log;
    log.SetEcho(false, false);
    JsonMemberReader reader(parsed.Value(), "file", &log);
    int price = 9;
    EXPECT_FALSE(reader.IsObject());
    EXPECT_FALSE(reader.Read("price", price));
    EXPECT_EQ(price, 9);
    EXPECT_EQ(reader.Problems().size(), 1u);
    EXPECT_TRUE(log.Contains("file: JSON is ")) << text;
    EXPECT_TRUE(log.Contains("expected an object; nothing read")) << text;
  }
}

}  // namespace
}  // namespace tv
