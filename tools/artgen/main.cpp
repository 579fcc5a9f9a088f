// zvartgen: draws the game's pictures and writes the skin and style tables.
//   zvartgen --data <folder> --write            writes every picture and table into the data folder
//   zvartgen --data <folder> --check            draws them again and compares them with the files there
//                                               (decoded pixels, table text)
//   zvartgen --data <folder> --contact <png>    writes a contact sheet of everything
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/artgen/art_set.h"
#include "tools/artgen/contact_sheet.h"
#include "tools/artgen/png_file.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: zvartgen --data <folder> (--write | --check | --contact <png>)\n");
  return 2;
}

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, mode, contact;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--data") && i + 1 < argc)
      data = argv[++i];
    else if (!std::strcmp(argv[i], "--write") || !std::strcmp(argv[i], "--check"))
      mode = argv[i] + 2;
    else if (!std::strcmp(argv[i], "--contact") && i + 1 < argc)
      mode = "contact", contact = argv[++i];
    else
      return Usage();
  }
  if (data.empty() || mode.empty()) return Usage();
  if (data.back() != '/') data += '/';
  const art::ArtSet set = art::MakeArtSet(data);
  for (const std::string& problem : set.problems) std::fprintf(stderr, "%s\n", problem.c_str());
  if (!set.problems.empty()) return 1;

  if (mode == "contact") {
    std::filesystem::create_directories(std::filesystem::path(contact).parent_path());
    if (!art::WritePng(contact, art::DrawContactSheet(set, data))) {
      std::fprintf(stderr, "%s: cannot be written\n", contact.c_str());
      return 1;
    }
    std::printf("wrote %s\n", contact.c_str());
    return 0;
  }
  int failures = 0;
  for (const art::ArtSet::Picture& p : set.pictures) {
    const std::string path = data + p.file;
    if (mode == "write") {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      if (!art::WritePng(path, p.canvas)) {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        ++failures;
      }
      continue;
    }
    art::Canvas committed;
    if (!art::ReadPng(path, committed)) {
      std::fprintf(stderr, "%s: missing or not a PNG file\n", path.c_str());
      ++failures;
    } else if (committed.Width() != p.canvas.Width() || committed.Height() != p.canvas.Height()) {
      std::fprintf(stderr, "%s: %dx%d, drawn %dx%d\n", path.c_str(), committed.Width(), committed.Height(),
                   p.canvas.Width(), p.canvas.Height());
      ++failures;
    } else if (committed.Pixels() != p.canvas.Pixels()) {
      std::fprintf(stderr, "%s: pixels differ from the drawing\n", path.c_str());
      ++failures;
    }
  }
  for (const art::ArtSet::Text& t : set.texts) {
    const std::string path = data + t.file;
    if (mode == "write") {
      std::ofstream out(path, std::ios::binary);
      out << t.content;
      if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        ++failures;
      }
      continue;
    }
    std::string committed;
    if (!ReadText(path, committed) || committed != t.content) {
      std::fprintf(stderr, "%s: differs from the generated table\n", path.c_str());
      ++failures;
    }
  }
  if (failures && mode == "check") std::fprintf(stderr, "regenerate with: cmake --build <tree> --target update_art\n");
  return failures ? 1 : 0;
}
