#include "game/model/save_file.h"

#include "game/model/base/atomic_file.h"
#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"
#include "game/model/files/save_header.h"
#include "game/model/game_model.h"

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
  return model.LoadFromNode(&root);
}

int ReadSaveFileInto(const std::string& path, CZVGameModel& model) {
  std::string bytes;
  if (ReadWholeFile(path, bytes) != 0) {
    ReportModelMessage("%s: セーブファイルを読めません", path.c_str());
    return -1;
  }
  if (ReadSaveImageInto(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), model) != 0) {
    ReportModelMessage("%s: セーブファイルが壊れています", path.c_str());
    return -1;
  }
  return 0;
}
