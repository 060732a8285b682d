// The persisted key-value store: values across restarts, the document format,
// damaged files, failing flushes and auto flush.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/log/log.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/store/store_format.hpp"
#include "store_values.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;
using ValueMap = PrefStore::ValueMap;

// A fresh folder per test and every log line written meanwhile.
class PrefStoreTest : public ::testing::Test {
 protected:
  // The level is lowered to Debug so that a test expecting no lines at all would also notice the
  // least important ones.
  void SetUp() override {
    Log::SetEnabled(true);
    Log::SetMinimumLevel(LogLevel::Debug);
    // The view is copied into a string because its characters need not outlive the call. The sink
    // also holds this fixture's pointer, which is why TearDown has to replace it before the
    // fixture is destroyed.
    Log::SetSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    Log::SetSink({});
    Log::SetEnabled(false);
  }

  fs::path Path(const std::string& name) const { return folder / name; }
  // Replaces the whole file. The stream is a temporary, closed at the end of the statement, so the
  // bytes can be read back on the next line. Binary mode keeps line ends and control bytes as
  // given.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string; use Exists where the difference matters.
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool Exists(const std::string& name) const { return fs::exists(Path(name)); }

  testing::TempFolder folder{"store"};
  std::vector<std::string> lines;
};

using store_values::SameValues;

// Values that a text format easily loses: the ends of the integer range, the smallest double, a
// negative zero, a whole number that must stay a double, infinity, NaN, and strings with control
// bytes or invalid UTF-8. The s suffix carries the length along, so the text with a zero byte in
// it isn't cut short there.
ValueMap AwkwardValues() {
  using std::string_literals::operator""s;
  return {
      {"Coins", std::int64_t{1200}},
      {"Debt", std::int64_t{-35}},
      {"Min", std::numeric_limits<std::int64_t>::min()},
      {"Max", std::numeric_limits<std::int64_t>::max()},
      {"Tenth", 0.1},
      {"Huge", 1e300},
      {"Tiny", std::numeric_limits<double>::denorm_min()},
      {"NegativeZero", -0.0},
      {"Whole", 3.0},
      {"Infinite", std::numeric_limits<double>::infinity()},
      {"NotANumber", std::numeric_limits<double>::quiet_NaN()},
      {"", "the empty key"s},
      {"Quote", "say \"hi\"\\ \n\t\r end"s},
      {"Control", "nul\0bell\x07"s},
      {"Unicode", "Café 🍋 こんにちは"s},
      {"CounterDataLemonade7Beach", ""s},
      {"Bad\xff\xfeKey", "value \x80\xc3 with broken UTF-8"s},
  };
}

TEST_F(PrefStoreTest, ValuesSurviveARestart) {
  {
    // The inner block ends this store before the next one opens the folder, as a restart would.
    PrefStore store(folder);
    for (const auto& entry : AwkwardValues()) {
      // Goes through the setter for the held type, so the public calls are tested and not just a
      // map copied in whole.
      if (const auto* i = std::get_if<std::int64_t>(&entry.second))
        store.SetInt(entry.first, *i);
      else if (const auto* f = std::get_if<double>(&entry.second))
        store.SetFloat(entry.first, *f);
      else
        store.SetString(entry.first, std::get<std::string>(entry.second));
    }
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.dirty());
  }
  // Broken UTF-8 must not stop the file from being JSON other tools can read.
  EXPECT_TRUE(nlohmann::json::accept(Read("prefs.json")));

  PrefStore again(folder);
  EXPECT_EQ(again.loadProblem(), "");
  // Loading is not a change: a store just read from a good file has nothing to write.
  EXPECT_FALSE(again.dirty());
  // Comparing the maps with == would fail even after a perfect round trip, because NaN is not
  // equal to itself.
  EXPECT_TRUE(SameValues(again.values(), AwkwardValues()));
  EXPECT_EQ(again.GetInt("Debt"), -35);
  EXPECT_EQ(again.GetFloat("Tenth"), 0.1);
  EXPECT_EQ(again.GetString(""), "the empty key");
  EXPECT_TRUE(lines.empty());
}

TEST_F(PrefStoreTest, AbsentKeysAndOtherTypesGiveTheFallback) {
  // Made without a folder, which is enough for a test that reads and writes values in memory.
  PrefStore store;
  store.SetInt("Coins", 5);
  store.SetString("Name", "Ana");
  EXPECT_EQ(store.GetInt("Missing", 7), 7);
  // No conversion between number types: the stored integer 5 read as a float gives the fallback
  // 1.5, not 5.0.
  EXPECT_EQ(store.GetFloat("Coins", 1.5), 1.5);
  EXPECT_EQ(store.GetString("Coins", "none"), "none");
  EXPECT_EQ(store.GetInt("Name", -1), -1);
  store.SetFloat("Coins", 2.5);  // a write may change the type
  EXPECT_EQ(store.GetInt("Coins", -1), -1);
  EXPECT_EQ(store.GetFloat("Coins"), 2.5);
}

TEST_F(PrefStoreTest, DeletesSurviveARestart) {
  {
    PrefStore store(folder);
    store.SetInt("Keep", 1);
    store.SetInt("Drop", 2);
    ASSERT_TRUE(store.Flush());
    store.DeleteKey("Drop");
    // Deleting a key that doesn't exist is allowed and has no effect on the others.
    store.DeleteKey("NeverThere");
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.Flush());
  }
  PrefStore store(folder);
  EXPECT_TRUE(store.HasKey("Keep"));
  EXPECT_FALSE(store.HasKey("Drop"));
  store.DeleteAll();
  ASSERT_TRUE(store.Flush());
  // The backup still holds "Keep" at this point, so an empty document has to count as a good save;
  // taken for damage, it would bring the deleted key back.
  EXPECT_TRUE(PrefStore(folder).values().empty());
}

TEST_F(PrefStoreTest, DestructorFlushesUnsavedWrites) {
  // The temporary store dies at the end of this statement, and its destructor writes the value
  // before the next line reads it.
  PrefStore(folder).SetInt("Coins", 99);
  EXPECT_EQ(PrefStore(folder).GetInt("Coins"), 99);
}

TEST_F(PrefStoreTest, FlushingACleanStoreTouchesNothing) {
  PrefStore store(folder / "not-yet");
  EXPECT_TRUE(store.Flush());
  // With nothing to save, Flush succeeds without even creating the folder.
  EXPECT_FALSE(fs::exists(folder / "not-yet"));
}

TEST_F(PrefStoreTest, FlushKeepsThePreviousFileAsTheBackup) {
  PrefStore store(folder / "created" / "on" / "flush");
  store.SetInt("Coins", 1);
  ASSERT_TRUE(store.Flush());
  // Taken while the values still match the file just written. The comparison below is by bytes, so
  // Serialize must give the same text for the same values.
  const std::string first = store.Serialize(store.values());
  store.SetInt("Coins", 2);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(PrefStore(folder / "created/on/flush").GetInt("Coins"), 2);
  std::ifstream backup(folder / "created/on/flush/prefs.json.bak", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), first);
  EXPECT_FALSE(fs::exists(folder / "created/on/flush/prefs.json.tmp"));
}

TEST_F(PrefStoreTest, ADamagedFileIsNeverMovedOverTheBackup) {
  PrefStore store(folder);
  store.SetInt("Coins", 1);
  ASSERT_TRUE(store.Flush());
  store.SetInt("Coins", 2);
  ASSERT_TRUE(store.Flush());
  const std::string goodBackup = Read("prefs.json.bak");
  Write("prefs.json", "{\"format\": \"freshstand-prefs\", \"vers");  // damaged behind the store's back

  store.SetInt("Coins", 3);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(Read("prefs.json.bak"), goodBackup);
  EXPECT_EQ(Read("prefs.json.damaged"), "{\"format\": \"freshstand-prefs\", \"vers");
  EXPECT_EQ(PrefStore(folder).GetInt("Coins"), 3);
}

// --- The document -----------------------------------------------------------

TEST(PrefStoreFormat, EveryDoubleReadsBackToTheSameBits) {
  // A fixed seed gives the same values in each run, so a failure can be repeated.
  std::mt19937_64 random(20240611);
  ValueMap values;
  for (int i = 0; i < 5000; ++i) {
    // Raw 64-bit patterns reach tiny, huge, negative and subnormal numbers that an even spread
    // over a range would hardly ever hit. NaN patterns are left out, so somewhat fewer than 5000
    // values may remain.
    const double value = std::bit_cast<double>(random());
    if (!std::isnan(value)) values.emplace("F" + std::to_string(i), value);
  }
  values.emplace("Max", std::numeric_limits<double>::max());
  values.emplace("Lowest", std::numeric_limits<double>::lowest());
  values.emplace("Min", std::numeric_limits<double>::min());
  // A whole number beyond the 64-bit integer range, which still has to come back as a double.
  values.emplace("TwoTo64", 18446744073709551616.0);
  ValueMap back;
  std::string problem;
  ASSERT_TRUE(PrefStore::Parse(PrefStore::Serialize(values), back, problem)) << problem;
  EXPECT_TRUE(SameValues(back, values));
}

// A good document with the named text replaced.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
  // Changes the first match only. A missing match fails the test, since the caller would otherwise
  // go on with an undamaged document and blame the parser.
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(PrefStoreFormat, RefusesDocumentsThatAreNotWholeSaves) {
  const std::string good =
      PrefStore::Serialize({{"Coins", std::int64_t{1200}}, {"Name", std::string("Ana")}});
  // Starts at the key and is long enough to take in the whole member, so cutting it out leaves
  // valid JSON and the refusal is about the missing checksum, not about syntax.
  const std::string checksum = good.substr(good.find("\"checksum\""), 31);
  struct Case {
    std::string text;
    std::string problem;  // a part of the reason
  };
  // The expected reasons also fix the order of the checks: rows with a bad member or key must be
  // refused for that, although their values no longer match the checksum either. A mismatch is
  // reported just for documents that are otherwise well formed, such as 1200 changed to 1300.
  // 9223372036854775808 is one more than the largest signed 64-bit integer, and "4g" fails because
  // g is no hex digit.
  const std::vector<Case> cases = {
      {"", "empty"},
      {" \n\t", "empty"},
      {"\x89PNG\r\n\x1a\n\x00\x01", "parse error at line 1"},
      {good.substr(0, good.size() / 2), "parse error"},
      {"[1, 2, 3]", "not a JSON object"},
      {Edited(good, "freshstand-prefs", "other-game"), "not a Freshstand prefs file"},
      {Edited(good, "\"version\": 1", "\"version\": 2"), "version 2 is newer than this game reads (1)"},
      {Edited(good, "\"version\": 1", "\"version\": 0"), "unknown version 0"},
      {Edited(good, "\"version\": 1", "\"version\": \"1\""), "\"version\""},
      {Edited(good, checksum, ""), "\"checksum\" is missing"},
      {Edited(good, "\"values\": [", "\"extra\": 1, \"values\": ["), "unknown member \"extra\""},
      {Edited(good, "\"values\": [", "\"values\": {\"a\": [") + "}", "\"values\" is missing or not a list"},
      {Edited(good, "{\"key\": \"Coins\", \"int\": 1200}", "7"), "values[0]: not an object"},
      {Edited(good, "\"key\": \"Coins\", ", ""), "values[0]: no \"key\""},
      {Edited(good, "\"int\": 1200", "\"int\": 1200, \"float\": 1.5"), "values[0]: more than one value"},
      {Edited(good, "\"int\": 1200", "\"int\": 9223372036854775808"), "64-bit range"},
      {Edited(good, "\"int\": 1200", "\"int\": 12.5"), "64-bit range"},
      {Edited(good, "\"int\": 1200", "\"colour\": 1200"), "unknown member \"colour\""},
      {Edited(good, "\"string\": \"Ana\"", "\"bytes\": \"4g\""),
       "values[1]: \"bytes\" is not a string of hex"},
      {Edited(good, "\"key\": \"Name\"", "\"key\": \"Coins\""), "values[1]: the key appears twice"},
      {Edited(good, "\"int\": 1200", "\"int\": 1300"), "checksum does not match"},
      {Edited(good, "\"Ana\"", "\"Anna\""), "checksum does not match"},
      {std::string(100, '[') + std::string(100, ']'), "nested more than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Filled beforehand to show that a refused document adds nothing to the caller's map and
    // doesn't clear it.
    ValueMap out = {{"Untouched", std::int64_t{1}}};
    std::string problem;
    EXPECT_FALSE(PrefStore::Parse(c.text, out, problem));
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    // The reason has to fit on one log line, even when the document itself has line breaks.
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    EXPECT_EQ(out.size(), 1u);
  }
}

TEST(PrefStoreFormat, FuzzerFindingsStayFixed) {
  const fs::path dir = fs::path(FRESHSTAND_FUZZ_REGRESSIONS_DIR) / "store";
  // The folder may be absent, and then the test is skipped, not failed.
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no " << dir;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // The fuzzer's checks: a refusal says why; anything accepted, with or
    // without the checksum check, reads back unchanged after a rewrite.
    ValueMap values;
    std::string problem;
    if (!PrefStore::Parse(text, values, problem)) {
      EXPECT_FALSE(problem.empty());
    }
    // The pass without verification lets inputs with a wrong checksum through to the rewrite,
    // which the normal path would refuse. The maps are made anew in each pass so that nothing
    // carries over.
    for (const bool verify : {true, false}) {
      ValueMap accepted, back;
      if (!store_format::ParseDocument(text, accepted, problem, verify)) continue;
      ASSERT_TRUE(PrefStore::Parse(PrefStore::Serialize(accepted), back, problem)) << problem;
      EXPECT_TRUE(SameValues(back, accepted));
    }
  }
}

// --- Damaged files ----------------------------------------------------------

struct Damage {
  const char* name;
  // A string, not a char pointer, because the bytes may contain zeros.
  std::string bytes;
};

// Expects a document with "int": 500 and version 1, or the two edits at the end find nothing to
// replace. The garbage row gives its length of 14 because it starts with a zero byte, at which a
// plain C string would end. A newer version counts as damage too, so such a save is set aside and
// not simply overwritten.
std::vector<Damage> DamagedVersionsOf(const std::string& good) {
  return {
      {"cut after one byte", good.substr(0, 1)},
      {"cut in the middle", good.substr(0, good.size() / 2)},
      {"cut before the last bracket", good.substr(0, good.size() - 2)},
      {"empty", ""},
      {"garbage bytes", std::string("\0\xff\xfe garbage \x01\x02", 14)},
      {"JSON of another shape", "{\"Coins\": 500}"},
      {"checksum mismatch", Edited(good, "\"int\": 500", "\"int\": 900")},
      {"newer version", Edited(good, "\"version\": 1", "\"version\": 7")},
  };
}

TEST_F(PrefStoreTest, ADamagedFileComesBackFromTheBackup) {
  const std::string good = PrefStore::Serialize({{"Coins", std::int64_t{500}}});
  // The amounts differ, 500 in the main file and 400 here, so the value read tells which copy was
  // used.
  const std::string backup = PrefStore::Serialize({{"Coins", std::int64_t{400}}});
  for (const Damage& damage : DamagedVersionsOf(good)) {
    SCOPED_TRACE(damage.name);
    // Starts each case in an empty folder; a .damaged file left by the previous case could
    // otherwise satisfy the checks.
    fs::remove_all(folder);
    fs::create_directories(folder);
    lines.clear();
    Write("prefs.json", damage.bytes);
    Write("prefs.json.bak", backup);
    {
      PrefStore store(folder);
      EXPECT_EQ(store.GetInt("Coins"), 400);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], store.loadProblem());
      // rfind with position 0 can match only at the start, so this asks whether the line begins
      // with the file's path.
      EXPECT_EQ(lines[0].rfind(Path("prefs.json").string() + ": ", 0), 0u) << lines[0];
      EXPECT_TRUE(lines[0].ends_with("; using the last good copy")) << lines[0];
      // Coming back from the backup rewrites prefs.json at the next flush.
      EXPECT_TRUE(store.dirty());
      ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(Read("prefs.json.damaged"), damage.bytes);
    // The flush wrote a new prefs.json without moving the damaged one over the backup.
    EXPECT_EQ(Read("prefs.json.bak"), backup);
    EXPECT_EQ(PrefStore(folder).GetInt("Coins"), 400);
    // Still the one line from loading: neither the flush nor the second load had anything to
    // report.
    EXPECT_EQ(lines.size(), 1u);
  }
}

TEST_F(PrefStoreTest, ADamagedFileWithoutBackupStartsEmptyAndIsKept) {
  const std::string good = PrefStore::Serialize({{"Coins", std::int64_t{500}}});
  for (const Damage& damage : DamagedVersionsOf(good)) {
    SCOPED_TRACE(damage.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    lines.clear();
    Write("prefs.json", damage.bytes);
    {
      PrefStore store(folder);
      EXPECT_TRUE(store.values().empty());
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], store.loadProblem());
      EXPECT_EQ(lines[0].rfind(Path("prefs.json").string() + ": ", 0), 0u) << lines[0];
      EXPECT_NE(lines[0].find("starting empty"), std::string::npos) << lines[0];
      // Unlike recovery from a backup, starting empty leaves the store unchanged, so the damaged
      // file stays in place until something new is set.
      EXPECT_FALSE(store.dirty());
      store.TickAutoFlush(PrefStore::kAutoFlushSeconds);  // nothing new yet: the file stays
      EXPECT_EQ(Read("prefs.json"), damage.bytes);
      store.SetInt("Coins", 1);
      ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(Read("prefs.json.damaged"), damage.bytes);
    EXPECT_EQ(PrefStore(folder).GetInt("Coins"), 1);
  }
}

TEST_F(PrefStoreTest, WhenBothFilesAreDamagedBothAreKept) {
  Write("prefs.json", "garbage");
  Write("prefs.json.bak", "{\"format\": ");
  {
    PrefStore store(folder);
    EXPECT_TRUE(store.values().empty());
    // One line has to cover both files, which is why the next two checks look for the backup's
    // name inside it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(Path("prefs.json.bak").string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("prefs.json.bak.damaged"), std::string::npos) << lines[0];
    // The first flush sets both damaged files aside and writes 1; the second moves that good file
    // to the backup and writes 2.
    store.SetInt("Coins", 1);
    ASSERT_TRUE(store.Flush());
    store.SetInt("Coins", 2);
    ASSERT_TRUE(store.Flush());  // the first good file becomes the backup
  }
  EXPECT_EQ(Read("prefs.json.damaged"), "garbage");
  EXPECT_EQ(Read("prefs.json.bak.damaged"), "{\"format\": ");
  EXPECT_EQ(PrefStore(folder).GetInt("Coins"), 2);
  EXPECT_EQ(lines.size(), 1u);
}

// --- Failing flushes --------------------------------------------------------

TEST_F(PrefStoreTest, AFlushThatCannotWriteKeepsTheValuesDirty) {
  // Permissions do not stop root, so the store's folder sits under a regular file.
  Write("plain-file", "x");
  // A path below a regular file can't be created by any user, root included.
  const fs::path unreachable = Path("plain-file") / "saves";
  EXPECT_NE(PrefStore::CheckFolder(unreachable).find("not a directory"), std::string::npos);

  PrefStore store(unreachable);
  // An absent folder is no load problem: it looks the same as a game that has never been saved.
  EXPECT_EQ(store.loadProblem(), "");
  EXPECT_TRUE(lines.empty());
  store.SetInt("Coins", 10);
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(store.dirty());
  // The failed flush loses nothing: the value can still be read and stays marked for the next try.
  EXPECT_EQ(store.GetInt("Coins"), 10);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(unreachable.string()), std::string::npos) << lines[0];
  EXPECT_EQ(store.flushProblem(), lines[0]);
  // Auto flush keeps retrying; the same failure is not logged again.
  store.TickAutoFlush(PrefStore::kAutoFlushSeconds);
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(Read("plain-file"), "x");
}

TEST_F(PrefStoreTest, AFlushThatCannotCheckTheCurrentFileLeavesEverythingAsItWas) {
  PrefStore store(folder);
  store.SetInt("Coins", 1);
  ASSERT_TRUE(store.Flush());
  store.SetInt("Coins", 2);
  ASSERT_TRUE(store.Flush());
  // Holds 1 at this point, as the second flush moved the first file here.
  const std::string backup = Read("prefs.json.bak");
  fs::remove(Path("prefs.json"));
  fs::create_directory(Path("prefs.json"));  // something that is not a save is in the way

  store.SetInt("Coins", 3);
  // A directory can't be read as a save, so the flush can't tell whether it may be replaced. It
  // stops before moving anything, which is what the checks on the backup and the tmp file confirm.
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(store.dirty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(Path("prefs.json").string()), std::string::npos) << lines[0];
  EXPECT_TRUE(fs::is_directory(Path("prefs.json")));
  EXPECT_EQ(Read("prefs.json.bak"), backup);
  EXPECT_FALSE(Exists("prefs.json.tmp"));

  fs::remove(Path("prefs.json"));  // once the way is clear the next flush works
  EXPECT_TRUE(store.Flush());
  // A successful flush clears the earlier reason, so flushProblem speaks of the latest attempt.
  EXPECT_EQ(store.flushProblem(), "");
  EXPECT_EQ(PrefStore(folder).GetInt("Coins"), 3);
}

TEST_F(PrefStoreTest, CheckFolderNamesWhatIsWrong) {
  Write("plain-file", "x");
  EXPECT_EQ(PrefStore::CheckFolder(folder), "");
  // A folder that doesn't exist yet passes as long as it can be made.
  EXPECT_EQ(PrefStore::CheckFolder(folder / "to" / "be" / "made"), "");
  EXPECT_EQ(PrefStore::CheckFolder(Path("plain-file")), Path("plain-file").string() + ": not a directory");
  EXPECT_NE(PrefStore::CheckFolder(Path("plain-file") / "below").find("not a directory"), std::string::npos);
  // Root may write despite the permission bits, so the case would prove nothing there.
  if (::geteuid() != 0) {
    fs::create_directory(Path("locked"));
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_NE(PrefStore::CheckFolder(Path("locked")).find("not writable"), std::string::npos);
    fs::permissions(Path("locked"), fs::perms::owner_all);
  }
}

// --- Auto flush -------------------------------------------------------------

TEST_F(PrefStoreTest, AutoFlushWaitsForTheIntervalAfterTheLastFlush) {
  PrefStore store(folder);
  // Time counts even while the store is clean, which is why a tick of 0 after the first write
  // below is enough to save.
  store.TickAutoFlush(10 * PrefStore::kAutoFlushSeconds);  // clean: nothing to write
  EXPECT_FALSE(Exists("prefs.json"));

  store.SetInt("Coins", 1);
  store.TickAutoFlush(0);  // the interval has long passed: the first write saves at once
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(Exists("prefs.json"));

  store.SetInt("Coins", 2);
  store.TickAutoFlush(PrefStore::kAutoFlushSeconds * 0.5);
  store.TickAutoFlush(PrefStore::kAutoFlushSeconds * 0.25);
  // 0.5 + 0.25 makes three quarters of the interval, so the file still holds 1. The next quarter
  // completes it, and reaching the interval exactly is enough.
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(PrefStore(folder).GetInt("Coins"), 1);
  store.TickAutoFlush(PrefStore::kAutoFlushSeconds * 0.25);
  EXPECT_FALSE(store.dirty());

  store.SetInt("Coins", 3);
  store.TickAutoFlush(PrefStore::kAutoFlushSeconds * 0.9);
  ASSERT_TRUE(store.Flush());  // a manual flush restarts the interval
  store.SetInt("Coins", 4);
  // The two ticks of 0.9 add up to 1.8 intervals; had the manual flush not restarted the count,
  // this one would have saved.
  store.TickAutoFlush(PrefStore::kAutoFlushSeconds * 0.9);
  EXPECT_TRUE(store.dirty());
  store.TickAutoFlush(std::numeric_limits<double>::quiet_NaN());  // nonsense time is ignored
  store.TickAutoFlush(-100);
  EXPECT_TRUE(store.dirty());
}

TEST(PrefStoreFolder, DefaultFolderFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied before the first setenv, which may invalidate what getenv returned. From then on the
  // old pointers only tell whether a variable was set.
  const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
  ::setenv("HOME", "/home/ana", 1);
  EXPECT_EQ(DefaultDataFolder(), fs::path("/data/xdg/freshstand"));
  ::setenv("XDG_DATA_HOME", "", 1);
  // An empty XDG_DATA_HOME is treated like an unset one, so the path is built from HOME.
  EXPECT_EQ(DefaultDataFolder(), fs::path("/home/ana/.local/share/freshstand"));
  // A variable that was absent is removed again, not left empty, so later tests in this process
  // see the environment they started with.
  oldXdg ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace freshstand
