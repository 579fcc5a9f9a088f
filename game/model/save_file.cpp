#include "game/model/save_file.h"

#include <cstdio>
#include <cstring>

#include "game/model/base/atomic_file.h"
#include "game/model/base/day_counter.h"
#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"
#include "game/model/files/file_fields.h"
#include "game/model/files/save_header.h"
#include "game/model/game_model.h"

namespace {

// Reads the header first and then only the body it states, so that a file that is no
// save, or states a body larger than any save, is refused before it is read whole.
int ReadSaveFileBytes(const std::string& path, std::vector<uint8_t>* bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    ReportModelMessage("%s: セーブファイルを読めません", path.c_str());
    return -1;
  }
  const char* problem = nullptr;
  std::vector<uint8_t> image(static_cast<size_t>(kSaveHeaderSize));
  if (std::fread(image.data(), 1, image.size(), file) != image.size()) {
    problem = "ヘッダーが短すぎます";
  } else if (CheckSaveHeader(image.data()) != 0) {
    problem = "セーブファイルではないか、読めない版です";
  } else {
    const int32_t body = GetSaveHeaderBodySize(image.data());
    if (body < 0 || body > kMaxSaveBodySize) {
      problem = "本体の大きさが正しくありません";
    } else {
      image.resize(size_t(kSaveHeaderSize) + size_t(body));
      if (std::fread(image.data() + kSaveHeaderSize, 1, size_t(body), file) != size_t(body))
        problem = "本体の大きさがファイルに合いません";
    }
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (!problem && failed) problem = "読み込みに失敗しました";
  if (problem) {
    ReportModelMessage("%s: セーブファイルを読めません（%s）", path.c_str(), problem);
    return -1;
  }
  bytes->swap(image);
  return 0;
}

}  // namespace

int BuildSaveImage(const CZVGameModel& model, int dateCode, std::vector<uint8_t>* out) {
  std::unique_ptr<CZVChunkNode> root = model.SaveToNode();
  if (!root) return -1;
  const int32_t body = root->GetTotalSize();
  out->assign(size_t(kSaveHeaderSize) + size_t(body), 0);
  const CZVVictoryConditions& victory = model.GetVictoryConditions();
  FillSaveHeader(out->data(), dateCode, victory.IsUndecided(), victory.GetText(CZVVictoryConditions::kTitle), body);
  return root->Write(out->data() + kSaveHeaderSize, size_t(body));
}

int WriteSaveFile(const std::string& path, const CZVGameModel& model, int dateCode) {
  std::vector<uint8_t> image;
  if (BuildSaveImage(model, dateCode, &image) != 0) {
    ReportModelMessage("%s: セーブデータを作成できません", path.c_str());
    return -1;
  }
  return WriteFileAtomically(path, image.data(), image.size());
}

int ReadSaveImageInto(const uint8_t* data, size_t size, CZVGameModel& model) {
  CZVChunkNode root;
  if (ReadSaveImage(data, size, &root) != 0) return -1;
  const int day = model.GetDay();
  if (model.LoadFromNode(&root) != 0) return -1;
  // The header repeats the scenario's title and state for the file list; a header that
  // disagrees with the body means one of them was changed.
  const CZVVictoryConditions& victory = model.GetVictoryConditions();
  uint8_t expected[kSaveTitleSize];
  StoreTextField(expected, kSaveTitleSize, victory.GetText(CZVVictoryConditions::kTitle));
  if (GetSaveHeaderUndecided(data) != victory.IsUndecided() ||
      std::memcmp(expected, GetSaveHeaderTitle(data), std::strlen(GetSaveHeaderTitle(data)) + 1) != 0) {
    ReportModelMessage("セーブデータが矛盾しています（ヘッダーのシナリオの状態が本体と違います）");
    *GetDayCounter() = day;
    return -1;
  }
  return 0;
}

int ReadSaveFileInto(const std::string& path, CZVGameModel& model) {
  std::vector<uint8_t> bytes;
  if (ReadSaveFileBytes(path, &bytes) != 0) return -1;
  if (ReadSaveImageInto(bytes.data(), bytes.size(), model) != 0) {
    ReportModelMessage("%s: セーブファイルが壊れています", path.c_str());
    return -1;
  }
  return 0;
}
