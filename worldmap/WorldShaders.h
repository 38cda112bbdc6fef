#pragma once

// The world map's shaders:
// - "Game/Creep": creep tiles, the tile art over the ground blended by its alpha;
// - "Game/Road": the road art by uv0 with the frame of the creep atlas ("_CreepTex") that uv1 addresses laid over
//   it; the atlas's clean frame is transparent, so a clean road shows as it is, and so does a road with no atlas;
// - "Game/Fog": the fog over the map, where a fog pixel (0, 0, 0, 0) hides what lies below and (1, 1, 1, 1) shows it;
// - "Game/Treasure": the filmed treasure picture, cut out by the alpha of the mask of found pieces ("_MaskTex").

namespace worldmap {

// Makes the shaders known to materials; every start-up path calls it before materials name them. Calling it again
// changes nothing.
void RegisterWorldShaders();

} // namespace worldmap
