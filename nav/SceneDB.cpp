/*
 * Gives the grid's cell factory its scene version, an empty SceneCell.
 */
#include "nav/SceneDB.h"

namespace GFX {

std::unique_ptr<GridDBCell> SceneDB::CreateCell() { return std::make_unique<SceneCell>(); }

}  // namespace GFX
