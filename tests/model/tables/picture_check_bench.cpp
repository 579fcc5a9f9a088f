// A land table of one kind with 1,000 to 100,000 picture rows, read into the land registry
// and its pictures checked against their sheet, beside the reading of the table's cells
// alone: both grow with the rows (the fitted complexity is O(N)), as the start's check of
// the pictures once did not.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/files/ini_file.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/picture_check.h"
#include "game/model/tables/settings.h"

namespace {

std::string LandTable(int rows) {
  std::string text = "land_plain,101,150,200,90,7,3.0,6.0,50\n";
  for (int i = 0; i < rows; ++i)
    text += std::to_string(i % 5) + "," + std::to_string(i % 200 * 64) + "," + std::to_string(i % 100 * 64) + "\n";
  return text;
}

// A folder with the header of a 16384 x 16384 land sheet, which is all the check reads.
class SheetFolder {
 public:
  SheetFolder() {
    m_folder = std::filesystem::temp_directory_path() / ("zv_bench_pictures_" + std::to_string(getpid()));
    std::filesystem::create_directories(m_folder / "res/pic");
    std::ofstream(m_folder / "res/pic/land.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x40\0\0\0\x40\0", 24);
    SetProgramFolderOverride(m_folder.generic_string() + "/");
  }
  ~SheetFolder() {
    SetProgramFolderOverride("");
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

 private:
  std::filesystem::path m_folder;
};

void BM_ReadAndCheckLandPictureRows(benchmark::State& state) {
  const int rows = int(state.range(0));
  const std::string table = LandTable(rows);
  SheetFolder folder;
  ZoomTileWidth[0] = ZoomTileHeight[0] = 64;
  SetModelMessageHandler([](const char*) {});
  CZVIniFile files;
  const char pictures[] = "[pic]\nland=res/pic/land.png\n";
  files.LoadFromMemory(pictures, sizeof pictures - 1);
  std::vector<std::string> problems;
  for (auto _ : state) {
    FindDataTable("land")->LoadFromMemory(table.data(), table.size(), "land.csv");
    CZVLandType::LoadAll();
    problems.clear();
    CheckPictures(files, problems, problems);
    benchmark::DoNotOptimize(problems.size());
  }
  if (!CZVLandType::GetAt(0) || int(CZVLandType::GetAt(0)->patterns.size()) != rows)
    state.SkipWithError("the land kind did not take its picture rows");
  SetModelMessageHandler(nullptr);
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetComplexityN(rows);
}
BENCHMARK(BM_ReadAndCheckLandPictureRows)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The reference: the same table's cells read, and nothing done with them.
void BM_ReferenceReadLandTableCells(benchmark::State& state) {
  const int rows = int(state.range(0));
  const std::string table = LandTable(rows);
  for (auto _ : state) {
    CZVCsvTable cells;
    cells.LoadFromMemory(table.data(), table.size(), "land.csv");
    benchmark::DoNotOptimize(cells.GetRowCount());
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetComplexityN(rows);
}
BENCHMARK(BM_ReferenceReadLandTableCells)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
