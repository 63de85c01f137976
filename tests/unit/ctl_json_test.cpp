// The JSON mv90ctl prints: what a script's parser must read back exactly.
#include <gtest/gtest.h>

#include <cmath>

#include "app/ctl/Json.h"

namespace {

// Strings, objects and arrays are built with the JSON writers and their text is compared exactly,
// so escapes, member order and number format are all fixed.
TEST(CtlJson, StringsAreEscapedAndUtf8IsKept) {
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {
      {"", R"("")"},
      {"Ia = 1,234 А", R"("Ia = 1,234 А")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"t\tn\nr\r", R"("t\tn\nr\r")"},
      {"\x01\x1F\x7F", R"("\u0001\u001F\u007F")"},
  };
  for (const auto& c : cases) EXPECT_EQ(app::JsonString(c.In), c.Out) << c.In;
}

TEST(CtlJson, ObjectsKeepTheirOrderAndNumbersReadBackExact) {
  app::JsonObject o;
  // JSON has no NaN, so it becomes null, and 0.1 keeps its short form.
  o.Add("model", "MV94").AddInteger("address", 255).AddNumber("kt", 0.1).AddNumber("bad", std::nan(""));
  // AddRaw takes finished JSON and puts it in unquoted.
  o.AddBool("verified", false).AddRaw("fields", app::JsonArray({"1", app::JsonObject().Text()}));
  EXPECT_EQ(o.Text(), R"({"model":"MV94","address":255,"kt":0.1,"bad":null,"verified":false,"fields":[1,{}]})");
  EXPECT_EQ(app::JsonArray({}), "[]");
}

}  // namespace
