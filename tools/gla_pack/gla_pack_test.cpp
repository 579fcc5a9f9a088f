// The gla_pack program run as a user runs it: a small folder tree on disk is packed for
// several versions, stored and LZ-packed, and each archive is read back with the library's
// archive reader and compared with the tree. Bad arguments and folders that cannot be
// packed must end the program with a non-zero status and a message saying why.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/files/file_find_data.h"
#include "engine/core/files/gla_archive.h"
#include "engine/core/files/gla_format.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kWork = ZV_GLA_PACK_WORK;

// 2021-03-04 05:06:07 UTC, the modification time given to README.TXT.
constexpr time_t kReadmeTime = 1614834367;

struct SourceItem {
  std::string path;  // '/'-separated below the source folder
  std::vector<uint8_t> data;
  bool folder = false;
};

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::vector<uint8_t> Noise(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> data(size);
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  return data;
}

// Repetitive enough that LZ packing shrinks it a lot.
std::vector<uint8_t> Text(size_t size) {
  std::mt19937 rng(7);
  static const char* const words[] = {"colony ", "trade ", "road ", "harvest ", "交易 ", "\n"};
  std::vector<uint8_t> data;
  while (data.size() < size) {
    const std::string w = words[rng() % 6];
    data.insert(data.end(), w.begin(), w.end());
  }
  data.resize(size);
  return data;
}

// The tree to pack. "ソフト" and "表示" are written in Shift-JIS (the narrow literals are
// compiled so), and the second byte of "ソ" and of "表" is '\\', the archive's separator.
std::vector<SourceItem> SourceTree() {
  std::vector<uint8_t> allBytes(256);
  for (int i = 0; i < 256; ++i) allBytes[i] = static_cast<uint8_t>(i);
  return {
      {"README.TXT", Bytes("packed by gla_pack\n")},
      {"data/img/Noise.bin", Noise(7000, 1)},
      {"data/img/b.PNG", allBytes},
      {"data/empty.bin", {}},
      {"data/big.txt", Text(300000)},
      {"data/sound", {}, true},
      {"a/b/c/d/deep.dat", Bytes("four folders down")},
      {"ソフト/表示.txt", Bytes("日本語の名前\n")},
  };
}

// Archive path ('\\'-separated) -> the item, with the folders on the way to each item.
std::map<std::string, SourceItem> Expected() {
  std::map<std::string, SourceItem> expected;
  for (const SourceItem& item : SourceTree()) {
    std::string inner;
    for (size_t i = 0; i <= item.path.size(); ++i) {
      if (i == item.path.size() || item.path[i] == '/') {
        const bool last = i == item.path.size();
        SourceItem entry = last ? item : SourceItem{inner, {}, true};
        expected[inner] = entry;
        if (!last) inner += '\\';
      } else {
        inner += item.path[i];
      }
    }
  }
  return expected;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& data) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  ASSERT_TRUE(out.good()) << path;
}

struct RunResult {
  int exitCode;        // -1 when the program did not exit by itself
  std::string output;  // stdout and stderr together
};

// Runs gla_pack with args and waits for it, at most a minute: a program stuck on a read
// fails the test rather than hanging it.
RunResult RunPack(const std::vector<std::string>& args) {
  const fs::path outputPath = kWork / "gla_pack_output.txt";
  std::vector<std::string> all = {ZV_GLA_PACK};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, ZV_GLA_PACK, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {-1, "cannot start " ZV_GLA_PACK};

  RunResult result{-1, ""};
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  pid_t done = 0;
  while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    result.output = "(still running after 60 s, killed)\n";
  } else if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  std::ifstream in(outputPath, std::ios::binary);
  result.output.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return result;
}

class GlaPackTool : public ::testing::Test {
 protected:
  // Once for both suites, so that the archives of the run stay for a look afterwards.
  static void SetUpTestSuite() {
    static bool made = false;
    if (made) return;
    made = true;
    fs::remove_all(kWork);
    fs::create_directories(kWork / "out");
    for (const SourceItem& item : SourceTree()) {
      if (item.folder) {
        fs::create_directories(Source() / item.path);
      } else {
        WriteFile(Source() / item.path, item.data);
      }
    }
    const timespec times[2] = {{kReadmeTime, 0}, {kReadmeTime, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (Source() / "README.TXT").c_str(), times, 0), 0);

    // Folders the program must refuse.
    WriteFile(kWork / "dup" / "a.txt", Bytes("lower"));
    WriteFile(kWork / "dup" / "A.TXT", Bytes("upper"));
    fs::create_directories(kWork / "pipe");
    ASSERT_EQ(mkfifo((kWork / "pipe" / "fifo").c_str(), 0644), 0);
  }

  static fs::path Source() { return kWork / "src"; }
};

std::vector<uint8_t> ReadAll(ArchiveFileStream* stream) {
  std::vector<uint8_t> out;
  uint8_t buffer[4096];
  for (;;) {
    const size_t n = ReadArchiveFileStream(stream, buffer, sizeof buffer);
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  return out;
}

struct Listed {
  bool folder;
  uint64_t size;
  LocalDateTime written;
};

// Every entry below folder ('\\'-separated, "" for the root), through the reader's listings.
void ListArchive(ArchiveReader* reader, const std::string& folder, std::map<std::string, Listed>* out) {
  const std::string pattern = folder.empty() ? "*" : folder + "\\*";
  ArchiveListing listing;
  ASSERT_EQ(ArchiveFindFirstEntry(&listing, reader, pattern.c_str()), 0) << pattern;
  std::vector<std::string> subfolders;
  FileFindData data;
  while (ArchiveFindNextEntry(&listing, &data) == 0) {
    const std::string name = data.name;
    if (name == "." || name == "..") continue;
    const std::string path = folder.empty() ? name : folder + "\\" + name;
    EXPECT_EQ(out->count(path), 0u) << "listed twice: " << path;
    (*out)[path] = {data.directory != 0, data.size, data.lastWriteTime};
    if (data.directory != 0) subfolders.push_back(path);
  }
  for (const std::string& sub : subfolders) ListArchive(reader, sub, out);
}

struct PackCase {
  const char* name;
  std::vector<std::string> args;  // "SRC" and "OUT" stand for the folder and the archive
  int version;
  bool pack;
  const char* key;  // the key to open with; null for the default
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

class GlaPackRoundTrip : public GlaPackTool, public ::testing::WithParamInterface<PackCase> {};

TEST_P(GlaPackRoundTrip, ArchiveHoldsTheFolderTree) {
  const PackCase& c = GetParam();
  const fs::path archive = kWork / "out" / (std::string(c.name) + ".gla");
  std::vector<std::string> args;
  for (const std::string& a : c.args) {
    args.push_back(a == "SRC" ? Source().string() : a == "OUT" ? archive.string() : a);
  }
  const RunResult run = RunPack(args);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_FALSE(fs::exists(archive.string() + ".tmp")) << "the temporary file was moved into place";

  ArchiveReader reader;
  if (c.key != nullptr) {
    ASSERT_NE(OpenArchiveFileLazy(&reader, archive.c_str(), nullptr), 0) << "written with the given key";
  }
  ASSERT_EQ(OpenArchiveFileLazy(&reader, archive.c_str(), c.key), 0);
  EXPECT_EQ(reader.header.version, c.version);
  if (c.version >= 4) {
    EXPECT_EQ(reader.header.codePage, 932u);
  }

  std::map<std::string, Listed> listed;
  ListArchive(&reader, "", &listed);
  const std::map<std::string, SourceItem> expected = Expected();
  std::vector<std::string> listedNames, expectedNames;
  for (const auto& entry : listed) listedNames.push_back(entry.first);
  for (const auto& entry : expected) expectedNames.push_back(entry.first);
  EXPECT_EQ(listedNames, expectedNames);

  for (const auto& [path, item] : expected) {
    SCOPED_TRACE(path);
    const auto found = listed.find(path);
    if (found == listed.end()) continue;
    EXPECT_EQ(found->second.folder, item.folder);
    if (item.folder) continue;
    EXPECT_EQ(found->second.size, item.data.size());

    ArchiveFileStream stream;
    ASSERT_EQ(OpenArchiveFileStream(&stream, &reader, path.c_str(), 0), 0);
    EXPECT_EQ(ArchiveFileStreamSize(&stream), item.data.size());
    EXPECT_TRUE(ReadAll(&stream) == item.data) << "the bytes differ from the file on disk";
    CloseArchiveFileStream(&stream);

    const GlaFileEntry* entry = FindArchiveFileEntry(path.c_str(), &reader);
    ASSERT_NE(entry, nullptr);
    const uint32_t packed = GetArchivePackedSize(&reader, entry);
    if (!c.pack) {
      EXPECT_EQ(packed, kGlaNoPackedSize) << "stored";
    } else {
      EXPECT_NE(packed, kGlaNoPackedSize) << "every file is LZ-packed";
      if (path == "data\\big.txt") {
        EXPECT_LT(packed, item.data.size() / 4);
      }
    }
  }

  // The file's modification time is kept.
  LocalDateTime readmeTime;
  LocalDateFromFileTime((static_cast<uint64_t>(kReadmeTime) + 11644473600ULL) * 10000000ULL, &readmeTime);
  ASSERT_EQ(readmeTime.year, 2021);
  const Listed& readme = listed["README.TXT"];
  EXPECT_EQ(readme.written.year, readmeTime.year);
  EXPECT_EQ(readme.written.month, readmeTime.month);
  EXPECT_EQ(readme.written.day, readmeTime.day);
  EXPECT_EQ(readme.written.hour, readmeTime.hour);
  EXPECT_EQ(readme.written.minute, readmeTime.minute);
  EXPECT_EQ(readme.written.second, 7);

  // Names are found regardless of case, and the Shift-JIS folder walks.
  EXPECT_NE(FindArchiveFileEntry("DATA\\IMG\\noise.BIN", &reader), nullptr);
  EXPECT_EQ(ChangeArchiveDirectory(&reader, "ソフト", 0, nullptr), 0);
  EXPECT_NE(FindArchiveFileEntry("表示.TXT", &reader), nullptr);
  CloseArchiveReader(&reader);
}

const PackCase kPackCases[] = {
    {"Version1Stored", {"-v", "1", "SRC", "OUT"}, 1, false, nullptr},
    {"Version4Stored", {"-v", "4", "SRC", "OUT"}, 4, false, nullptr},
    {"Version4Packed", {"-v", "4", "-p", "SRC", "OUT"}, 4, true, nullptr},
    {"Version4PackedOptionsLast", {"SRC", "OUT", "-p", "-v", "4"}, 4, true, nullptr},
    {"Version5StoredByDefault", {"SRC", "OUT"}, 5, false, nullptr},
    {"Version5Packed", {"-p", "-v", "5", "SRC", "OUT"}, 5, true, nullptr},
    {"Version5PackedOwnKey", {"-k", "colony key", "-p", "-c", "932", "SRC", "OUT"}, 5, true, "colony key"},
    {"Version1OwnKey", {"-v", "1", "-k", "colony key", "SRC", "OUT"}, 1, false, "colony key"},
};

INSTANTIATE_TEST_SUITE_P(Versions, GlaPackRoundTrip, ::testing::ValuesIn(kPackCases),
                         [](const ::testing::TestParamInfo<PackCase>& info) { return std::string(info.param.name); });

struct FailCase {
  const char* name;
  // "SRC" the packable folder, "OUT" the archive; "@name" is name below the work dir.
  std::vector<std::string> args;
  int exitCode;
  const char* message;  // part of the output, "@" standing for the work dir
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class GlaPackFailure : public GlaPackTool, public ::testing::WithParamInterface<FailCase> {};

TEST_P(GlaPackFailure, EndsWithAMessageAndNoArchive) {
  const FailCase& c = GetParam();
  const fs::path archive = kWork / "out" / (std::string(c.name) + ".gla");
  const auto expand = [&](const std::string& a) {
    if (a == "SRC") return Source().string();
    if (a == "OUT") return archive.string();
    if (!a.empty() && a[0] == '@') return (kWork / a.substr(1)).string();
    return a;
  };
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(expand(a));
  const RunResult run = RunPack(args);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
  std::string message = c.message;
  if (message.find('@') != std::string::npos) message.replace(message.find('@'), 1, kWork.string() + "/");
  EXPECT_NE(run.output.find(message), std::string::npos) << "expected \"" << message << "\" in:\n" << run.output;
  EXPECT_EQ(run.output.rfind("gla_pack: ", 0), 0u) << "the message comes first, named:\n" << run.output;
  EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(archive));
  EXPECT_FALSE(fs::exists(archive.string() + ".tmp"));
}

const FailCase kFailCases[] = {
    {"NoArguments", {}, 2, "usage: gla_pack"},
    {"FolderOnly", {"SRC"}, 2, "one FOLDER and one ARCHIVE"},
    {"ThreePaths", {"SRC", "OUT", "@extra.gla"}, 2, "one FOLDER and one ARCHIVE"},
    {"UnknownOption", {"-x", "SRC", "OUT"}, 2, "unknown option -x"},
    {"VersionWithoutValue", {"SRC", "OUT", "-v"}, 2, "-v needs a value"},
    {"VersionNotANumber", {"-v", "abc", "SRC", "OUT"}, 2, "not 'abc'"},
    {"VersionWithTrailingLetters", {"-v", "4x", "SRC", "OUT"}, 2, "not '4x'"},
    {"VersionSwallowsTheNextOption", {"-v", "-p", "SRC", "OUT"}, 2, "not '-p'"},
    {"VersionTooHigh", {"-v", "6", "SRC", "OUT"}, 2, "from 0 to 5"},
    {"NegativeVersion", {"-v", "-1", "SRC", "OUT"}, 2, "from 0 to 5"},
    {"CodePageNotANumber", {"-c", "sjis", "SRC", "OUT"}, 2, "not 'sjis'"},
    {"PackedVersion1", {"-v", "1", "-p", "SRC", "OUT"}, 1, "versions 0 and 1 cannot hold packed files"},
    {"MissingFolder", {"@no_such_folder", "OUT"}, 1, "cannot list @no_such_folder"},
    {"FolderIsAFile", {"@src/README.TXT", "OUT"}, 1, "cannot list @src/README.TXT"},
    {"NamesDifferingOnlyInCase", {"@dup", "OUT"}, 1, "duplicate name"},
    {"PipeInTheFolder", {"@pipe", "OUT"}, 1, "not a file or folder: @pipe/fifo"},
    {"ArchiveInAMissingFolder", {"SRC", "@no_such_folder/x.gla"}, 1, "cannot write @no_such_folder/x.gla"},
};

INSTANTIATE_TEST_SUITE_P(BadUse, GlaPackFailure, ::testing::ValuesIn(kFailCases),
                         [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

}  // namespace
