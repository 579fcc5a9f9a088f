#include "game/model/game_session.h"

#include <string>
#include <vector>

#include "game/model/base/day_counter.h"
#include "game/model/base/event_code.h"
#include "game/model/base/keep_aside.h"
#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/map_file.h"
#include "game/model/files/save_header.h"
#include "game/model/game_model.h"
#include "game/model/model_checks.h"
#include "game/model/save_file.h"
#include "game/model/tables/data_check.h"

CZVGameSession::CZVGameSession() : m_host(GetNullSessionHost()), m_model(std::make_unique<CZVGameModel>()) {}

CZVGameSession::~CZVGameSession() = default;

void CZVGameSession::Attach(CZVSessionHost* host) {
  m_host = host ? host : GetNullSessionHost();
  m_model->Initialize();
}

int CZVGameSession::Init(CZVSessionHost* host) {
  m_settings.Load();
  // The start checks what it loaded, so that broken data is told at once, naming the
  // file and the row, rather than later as a black map, an empty firm or a damaged save.
  // A row a registry refuses is as fatal as the checks' own findings. The files are
  // checked before the registries are built from them: the report, as the log, gives a
  // file's fault before what it costs (a refused goods table before its empty registry).
  m_dataProblems.clear();
  CheckLoadedFiles(m_settings, m_dataProblems);
  {
    CZVModelMessageCapture capture;
    CZVGameModel::RebuildRegistries();
    const std::vector<std::string>& built = capture.GetMessages();
    m_dataProblems.insert(m_dataProblems.end(), built.begin(), built.end());
  }
  Attach(host);
  CheckLoadedDataSet(m_settings, m_dataProblems);
  std::string path = "result.zvr";
  MakeExePath(path);
  m_resultsKeepTried = false;
  m_results.Load(path);
  return 0;
}

std::vector<ZVKeptFileNotice> CZVGameSession::GetKeptFileNotices() const {
  std::vector<ZVKeptFileNotice> notices = m_settings.GetConfigNotices();
  if (!m_results.GetProblem().empty()) {
    ZVKeptFileNotice results;
    results.records = m_results.GetCount();
    results.kind = m_results.WasFileEmpty() ? ZVKeptFileNotice::kResultsEmpty
                   : results.records > 0    ? ZVKeptFileNotice::kResultsUnread
                                            : ZVKeptFileNotice::kResultsNoneRead;
    results.file = m_results.GetPath();
    results.reason = m_results.GetPath() + ": " + m_results.GetProblem();
    if (!m_results.IsMoveAsidePending()) {
      results.keptAs = m_results.GetKeptAs();
      results.moved = true;
    } else if (m_resultsKeepTried) {
      // Nothing was written over it; with a name free, the move itself failed.
      results.moveFailed = !FreeAsideName(m_results.GetPath()).empty();
    } else {
      results.keptAs = FreeAsideName(m_results.GetPath());
    }
    notices.push_back(results);
  }
  return notices;
}

int CZVGameSession::KeepUnreadResults() {
  if (!m_results.IsMoveAsidePending()) return 0;
  m_resultsKeepTried = true;
  return m_results.Save();
}

bool CZVGameSession::RefuseMissingIds(const CZVGameModel& fresh, const char* path, const char* what) {
  const std::string missing = CheckModelTableIds(fresh);
  if (missing.empty()) return false;
  // The log has the whole path; the player, who chose the file by its name, its name.
  std::string name;
  GetFileNamePart(name, path);
  m_tableIdRefusal = name + ": この" + what + "は使えません（" + missing + "）";
  ReportModelMessage("%s: この%sは使えません（%s）", path, what, missing.c_str());
  return true;
}

int CZVGameSession::NewGame(const char* mapPath, const char* firmName, const char* playerName) {
  m_tableIdRefusal.clear();
  CZVMapFile map;
  if (!mapPath || map.Load(mapPath) != 0) return -1;
  // A new game is built aside and replaces the current one only once it stands.
  auto fresh = std::make_unique<CZVGameModel>();
  fresh->Initialize();
  const int savedDay = *GetDayCounter();
  if (fresh->NewGame(map) != 0) {
    *GetDayCounter() = savedDay;
    return -1;
  }
  const std::string books = CheckModelBooks(*fresh);
  if (!books.empty()) {
    *GetDayCounter() = savedDay;
    ReportModelMessage("%s: 新しいゲームを始められません（%s）", mapPath, books.c_str());
    return -1;
  }
  if (RefuseMissingIds(*fresh, mapPath, "地図")) {
    *GetDayCounter() = savedDay;
    return -1;
  }
  fresh->GetFirm().SetFirmName(firmName ? firmName : "");
  fresh->GetFirm().SetPlayerName(playerName ? playerName : "");
  m_model = std::move(fresh);
  m_lastOutcome = 0;
  m_host->SizeMapView(m_model->GetTileMap().GetWidth(), m_model->GetTileMap().GetHeight());
  m_host->RebuildMapView();
  return 0;
}

int CZVGameSession::ReadSaveFile(const char* path, CZVGameModel& model) {
  return path ? ReadSaveFileInto(path, model) : -1;
}

int CZVGameSession::Load(const char* path) {
  return Replace(path ? path : "", [&](CZVGameModel& fresh) { return ReadSaveFile(path, fresh); });
}

int CZVGameSession::LoadImage(const uint8_t* data, size_t size) {
  return Replace("セーブデータ", [&](CZVGameModel& fresh) { return ReadSaveImageInto(data, size, fresh); });
}

int CZVGameSession::Replace(const char* source, const std::function<int(CZVGameModel&)>& read) {
  m_tableIdRefusal.clear();
  auto fresh = std::make_unique<CZVGameModel>();
  fresh->Initialize();
  const int savedDay = *GetDayCounter();
  if (read(*fresh) != 0 || RefuseMissingIds(*fresh, source, "セーブファイル")) {
    *GetDayCounter() = savedDay;
    m_model->ClearEvents();
    return -1;
  }
  m_model = std::move(fresh);
  m_lastOutcome = 0;
  m_host->SizeMapView(m_model->GetTileMap().GetWidth(), m_model->GetTileMap().GetHeight());
  m_host->RebuildMapView();
  return 0;
}

int CZVGameSession::Save(const char* path, const CZVGameModel& model) {
  return path ? WriteSaveFile(path, model, GetSaveDateCode()) : -1;
}

int CZVGameSession::StepDay() {
  const int outcome = m_model->AdvanceDay();
  m_lastOutcome = outcome;
  for (int i = 0; i < m_model->GetEventCount(); ++i) {
    int code = 0, first = 0, second = 0;
    m_model->GetEvent(i, &code, &first, &second);
    if (code >= kEventWarWon && code <= kEventLackingFunds) m_host->LogEvent(code, first, second);
  }
  DispatchEvents();
  m_host->RefreshCash();
  if (outcome > 0) m_host->OpenGameOver(outcome == CZVGameModel::kHeroWon, outcome == CZVGameModel::kBankrupt);
  return outcome;
}

int CZVGameSession::Tick(int interval) {
  if (m_timer.Tick(interval, m_host->GetMilliseconds())) StepDay();
  return 0;
}

int CZVGameSession::DispatchEvents() {
  for (int i = 0; i < m_model->GetEventCount(); ++i) {
    int code = 0, first = 0, second = 0;
    m_model->GetEvent(i, &code, &first, &second);
    if (code == kEventNationHeldByEvil) {
      m_host->RebuildMapView();
    } else if (code == kEventScenarioDecided) {
      if (first != -1) {
        m_results.AddResult(m_model->GetVictoryConditions().GetText(CZVVictoryConditions::kTitle), first,
                            WeekDateCode(*GetDayCounter()), m_model->GetCasualties());
      }
      m_results.Save();
      m_host->ShowScenarioResult(first);
    }
  }
  return 0;
}
