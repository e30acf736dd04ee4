/*
 * Checks the sky box's geometry and its choice of faces. One test reads the grid points, indices
 * and texture coordinates of a renderer that has no sky loaded; the other writes pictures into
 * folders, loads a Sky from each and compares the list of faces to draw.
 */
#include "Driver_Fixture.h"
#include "Texture_Files.h"

#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Sky.h"
#include "v/Rasteriser/DirectX_8/Sky_box_renderer.h"

#include <cmath>

namespace sky_box_renderer_test {

namespace {

using Face = Sky_box_renderer::Face;

class Sky_box_renderer_Test : public Driver_Fixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    Make_Driver();
  }
  // Keeps the order of Faces_To_Draw, so callers check order as well as presence. The bottom's
  // material is compared here because the sky lives only within this call.
  std::vector<Face> Faces(const std::string &folder) {
    Sky sky(Colour::Blue, {1.0f, 1.0f, 1.0f}, Colour::White);
    sky.Load(display->Materials(), folder);
    std::vector<Face> faces;
    for (const auto &entry : Sky_box_renderer::Faces_To_Draw(sky)) {
      faces.push_back(entry.face);
      if (entry.face == Face::BOTTOM) {
        EXPECT_EQ(entry.material, sky.Face_Material(Sky::TOP)) << "the bottom wears the top's picture";
      }
    }
    return faces;
  }
  Texture_Files files;
};

}  // namespace

TEST_F(Sky_box_renderer_Test, Side_Faces_Run_From_The_Top_Edge_Down_To_The_Bottom_Edge) {
  const Sky_box_renderer sky;
  const uint32_t n = sky.Grid();
  ASSERT_EQ(n, 10u);
  EXPECT_EQ(Sky_box_renderer::Side_Height(0.3f, 1.0f), 0.5f);
  EXPECT_EQ(Sky_box_renderer::Side_Height(0.3f, 0.0f), -0.5f);
  for (const Face face : {Face::POSITIVE_X, Face::NEGATIVE_X, Face::POSITIVE_Z, Face::NEGATIVE_Z}) {
    const auto points = sky.Points(face);
    for (uint32_t c = 0; c < n; ++c) {
      // Points are stored row by row, n to a row: row 0 is the top edge, and the bottom edge
      // starts at (n - 1) * n = 90.
      const Vec3<float> &top = points[c];
      const Vec3<float> &bottom = points[(n - 1) * n + c];
      // On the cube's edge y is 0.5 against a horizontal 0.5 and h.
      const float h = -0.5f + static_cast<float>(c) / static_cast<float>(n - 1);
      // The cube point (0.5, 0.5, h) has length sqrt(0.5 + h * h); dividing by it puts the point
      // on the unit sphere. At column 0, h = -0.5 gives 0.5 / sqrt(0.75), about 0.577.
      const float edge = 0.5f / std::sqrt(0.5f + h * h);
      EXPECT_NEAR(top.y, edge, 1e-5f) << "face " << face << " column " << c;
      EXPECT_NEAR(bottom.y, -edge, 1e-5f);
      EXPECT_NEAR(top.Dot(top), 1.0f, 1e-5f);
    }
  }
  // Each of the 9 x 9 cells takes two triangles of three indices, 486 in all.
  EXPECT_EQ(sky.Indices().size(), size_t{6} * (n - 1) * (n - 1));
  EXPECT_EQ(sky.Side_Coordinates()[0].y, 0.0f);
  EXPECT_EQ(sky.Side_Coordinates()[(n - 1) * n].y, 1.0f);
}

TEST_F(Sky_box_renderer_Test, Missing_Faces_Are_Skipped_And_No_Top_Means_No_Bottom) {
  files.Write_Tga("Full/sky_right.tga", 8, 8, 0x4080FF);
  files.Write_Tga("Full/sky_left.tga", 8, 8, 0x4080FE);
  files.Write_Tga("Full/sky_front.tga", 8, 8, 0x4080FD);
  files.Write_Tga("Full/sky_back.tga", 8, 8, 0x4080FC);
  files.Write_Tga("Full/sky_top.tga", 8, 8, 0x4080FB);
  files.Write_Tga("No_Left/sky_right.tga", 8, 8, 0x4080FF);
  files.Write_Tga("No_Left/sky_top.tga", 8, 8, 0x4080FB);
  files.Write_Tga("No_Top/sky_front.tga", 8, 8, 0x4080FD);
  EXPECT_EQ(Faces("Full\\"), (std::vector<Face>{Face::POSITIVE_X, Face::NEGATIVE_X, Face::POSITIVE_Z, Face::NEGATIVE_Z,
                                                Face::TOP, Face::BOTTOM}));
  EXPECT_EQ(Faces("No_Left\\"), (std::vector<Face>{Face::POSITIVE_X, Face::TOP, Face::BOTTOM}));
  EXPECT_EQ(Faces("No_Top\\"), (std::vector<Face>{Face::POSITIVE_Z}));
}

}  // namespace sky_box_renderer_test
