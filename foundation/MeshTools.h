#pragma once

// General mesh work on whole meshes, for models drawn by the software renderer, which shades every stored vertex:
// fewer vertices for the same picture.

#include <string>
#include <vector>

#include "platform/Maths.h"
#include "platform/Render.h"
#include "platform/Renderers.h"

namespace foundation {

// The same mesh with every repeated vertex (all attributes alike) stored once; a mesh whose attributes do not all
// have one entry per vertex is left as it is.
void WeldVertices(platform::Mesh& mesh);

// The map camera looks straight along +z without perspective, and the map's models only ever turn about z (the trees'
// sway), so a face that points away from it never shows. Drops those faces, and the vertices only they use: the
// software renderer shades every stored vertex. The faces that show are kept as they were. toView takes the mesh into
// its model's view; false (the mesh unchanged) when the mesh is not plain triangles.
bool DropUnseenFaces(platform::Mesh& mesh, const platform::Matrix4& toView);

// For a mesh whose faces are each one colour at all three corners, drawn with a shader of flat colours: the same
// faces, each ending on a corner of its colour, with corners shared between faces whatever their colours. False (the
// mesh unchanged) when a face is not one colour or the mesh is not plain triangles.
bool ShareCornersOfFlatFaces(platform::Mesh& mesh);

// The plain opaque materials of a model whose meshes are all flat colours per face, and only theirs, draw each face
// in its last corner's colour (with flatShader, a shader of flat colours), so that faces of different colours share
// their corners: a third fewer vertices for the same picture. A mesh drawn with a material that stays blended stays
// as it is.
void DrawFacesFlat(const std::vector<platform::MeshRenderer*>& drawns, const std::string& flatShader);

} // namespace foundation
