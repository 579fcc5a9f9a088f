// The bridge between the user interface and the game state: owns the settings, the
// scenario results and the game model; starts, saves and loads games; runs the timed
// daily step and hands each day's events to its host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/model/files/results_file.h"
#include "game/model/session_host.h"
#include "game/model/tables/settings.h"

class CZVGameModel;

class CZVGameSession {
 public:
  static constexpr int kGameOverDialogId = 25500;

  CZVGameSession();
  ~CZVGameSession();
  CZVGameSession(const CZVGameSession&) = delete;
  CZVGameSession& operator=(const CZVGameSession&) = delete;

  // Binds the host (null: the null host), loads the settings and every data table they
  // name, builds the registries, checks what it loaded (every problem reported),
  // initialises the model and reads "result.zvr" from the program's folder. 0; what the
  // game cannot run with is in GetDataProblems.
  int Init(CZVSessionHost* host);
  // The problems of the data that Init found fatal, one line each naming the file (and
  // the row); empty when the game can run.
  const std::vector<std::string>& GetDataProblems() const { return m_dataProblems; }
  // The files Init did not read as they were written and that the game keeps aside when
  // it writes its own in their place ("config.ini", "result.zvr"), each with why and
  // where it will be: what the player is told at the start.
  std::vector<ZVKeptFileNotice> GetKeptFileNotices() const;
  // Moves aside the results file Init did not read as written and writes what was read in
  // its place, so that it is told at one start only; the notice then says where it is,
  // or that it could not be moved (nothing is written then). Meant for a start that goes
  // on: a start refused for broken data writes no file. 0, or -1 when it was not moved or
  // the write failed.
  int KeepUnreadResults();
  // The same without reading any file: the data tables are already in place.
  void Attach(CZVSessionHost* host);

  // A new game from a map file. -1 (current game untouched) when the map cannot be
  // read or built, or names a land, transport, building or goods id its table lacks.
  int NewGame(const char* mapPath, const char* firmName, const char* playerName);
  // Loads a saved game. -1 (current game untouched) for a file that cannot be read, any
  // part of it refused, or an id its table lacks.
  int Load(const char* path);
  // The same from a save's file image in memory.
  int LoadImage(const uint8_t* data, size_t size);
  // Why the last new game or load was refused for ids its tables lack, in words for the
  // player naming the map's or the save's file and what is missing; empty after one that
  // succeeded or failed for another reason.
  const std::string& GetTableIdRefusal() const { return m_tableIdRefusal; }
  // Writes the model as a saved game dated today. -1 (old file intact) on failure.
  int Save(const char* path, const CZVGameModel& model);
  // Reads a save into the given model (see ReadSaveFileInto).
  int ReadSaveFile(const char* path, CZVGameModel& model);

  // At most one day when the interval has passed; a negative interval pauses. 0.
  int Tick(int interval);
  // Runs one day now, whatever the timer; the day's outcome.
  int StepDay();
  int DispatchEvents();

  CZVGameModel& GetModel() { return *m_model; }
  const CZVGameModel& GetModel() const { return *m_model; }
  CZVSettings& GetSettings() { return m_settings; }
  CZVResultFile& GetResults() { return m_results; }
  CZVStepTimer& GetTimer() { return m_timer; }
  int GetLastOutcome() const { return m_lastOutcome; }

 private:
  // Reads a game into a fresh model with the given reader; the fresh model replaces the
  // current one only when the reader succeeds and every id it names is in the tables
  // (else the refusal names the file, source).
  int Replace(const char* source, const std::function<int(CZVGameModel&)>& read);
  // Empty when every id of the fresh model is in the tables; else reports the refusal
  // of the file (as what) and keeps it for GetTableIdRefusal.
  bool RefuseMissingIds(const CZVGameModel& fresh, const char* path, const char* what);

  CZVSessionHost* m_host;
  CZVSettings m_settings;
  CZVResultFile m_results;
  std::unique_ptr<CZVGameModel> m_model;
  CZVStepTimer m_timer;
  int m_lastOutcome = 0;
  std::vector<std::string> m_dataProblems;
  std::string m_tableIdRefusal;
  bool m_resultsKeepTried = false;
};
