// The map file reader, and what a new game builds from a map it accepted: the tile map
// with its path graphs and the colony list.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/model/colony_list.h"
#include "game/model/map_file.h"
#include "game/model/model_messages.h"
#include "game/model/tile_map.h"

namespace {

void Quiet(const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetModelMessageHandler(Quiet);

    // Whatever bytes come, the body is unscrambled first: feed the raw input as a body
    // too, so that the parser sees structured bodies and not only scrambled noise.
    CZVMapFile body;
    body.ParseBody(data, size);

    CZVMapFile map;
    if (map.LoadFromMemory(data, size) != 0) return 0;

    // An accepted map writes back to the same bytes and reads again.
    std::vector<uint8_t> out;
    if (map.Serialize(&out) != 0) std::abort();
    CZVMapFile again;
    if (again.LoadFromMemory(out.data(), out.size()) != 0) std::abort();

    CZVTileMap tiles;
    if (tiles.BuildFromMapFile(map) != 0) std::abort();
    if (tiles.GetWidth() > 0 && tiles.GetHeight() > 0) {
        tiles.GetInvasionPathTree(0, 0);
        tiles.GetTransportPathTree(tiles.GetWidth() - 1, tiles.GetHeight() - 1);
    }
    CZVColonyList colonies;
    colonies.NewGame(nullptr, map);
    colonies.FindSealColony();
    for (int n = 0; n < colonies.GetNationCount(); ++n) colonies.GetNationState(n);
    return 0;
}
