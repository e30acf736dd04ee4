/*
 * Stands in for a real driver so that tests can read back what was asked of it. Viewports, quads
 * and two-colour lines are appended to three public vectors in call order, while triangles,
 * points, sprites and single-colour lines are dropped. set_material_state and rect work together:
 * the material set last is stored with each quad, so it has to be set before the quad it belongs
 * to.
 */
#pragma once

#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_material.h"

#include <vector>

// A driver with no device: it records the primitives the base asks it to
// draw and answers restore with a chosen result.
class Recording_Rasteriser_driver : public Rasteriser_driver {
 public:
  struct Line {
    Vec4<float> from;
    Colour fromColour;
    Vec4<float> to;
    Colour toColour;
  };
  struct Quad {
    Rect area;
    Rect texture;
    Colour colour;
    bool back;
    // Not owned; null if no material was set before the quad.
    const Rasteriser_material *material;
  };
  struct Viewport_Call {
    uint32_t left, top, width, height;
    float minDepth, maxDepth;
  };

  using Rasteriser_driver::Rasteriser_driver;

  void set_viewport(const uint32_t left, const uint32_t top, const uint32_t width, const uint32_t height,
                    const float minDepth, const float maxDepth) override {
    viewports.push_back({left, top, width, height, minDepth, maxDepth});
  }
  void triangle(const Vec2<float> &, const Vec2<float> &, const Vec2<float> &, Colour, Colour, Colour) override {}
  void textured_quad(const Rect &, const Vec2<float> &, const Vec2<float> &, const Vec2<float> &,
                     const Vec2<float> &) override {}
  bool rect(const Rect &area, const Rect &texture, const Colour colour, const bool back) override {
    quads.push_back({area, texture, colour, back, currentMaterial});
    return true;
  }
  void point(const Vec4<float> &, Colour) override {}
  void line2c(const Vec4<float> &from, const Colour fromColour, const Vec4<float> &to,
              const Colour toColour) override {
    lines.push_back({from, fromColour, to, toColour});
  }
  void line(const Vec4<float> &, const Vec4<float> &, Colour) override {}
  // Goes through restore, so a call here also raises restoreCount and answers restoreResult.
  bool ensure_usable() override { return restore(); }
  std::wstring name() const override { return L"Recording"; }
  bool restore() override {
    ++restoreCount;
    return restoreResult;
  }
  void present() override {}
  void screenshot(const std::string &) override {}
  void moved() override {}
  bool begin_frame() override { return true; }
  void end_frame() override {}
  // Keeps the address alone, so the material must outlive any use of currentMaterial or of the
  // quads recorded with it.
  void set_material_state(Rasteriser_material &material) override { currentMaterial = &material; }
  // Makes nothing; a test that needs a material supplies its own, such as a Plain_material.
  Rasteriser_material *create_material(const Material_description &) override { return nullptr; }
  void draw_sprite(float, float, const Sprite &, const Vec2<float> *) override {}
  void flush() override {}
  void batch_mode(uint32_t) override {}
  void guard_bands(float &left, float &top, float &right, float &bottom) const override {
    left = top = right = bottom = 0.0f;
  }
  void mark_lost() override {}
  void default_states() override {}

  // deviceMaxTextureSide is inherited, and this setter lets a test choose it from outside the
  // class.
  void Set_Device_Max_Texture_Side(const uint32_t side) { deviceMaxTextureSide = side; }

  bool restoreResult = true;
  int restoreCount = 0;
  const Rasteriser_material *currentMaterial = nullptr;
  std::vector<Viewport_Call> viewports;
  std::vector<Quad> quads;
  std::vector<Line> lines;
};

// Gives Release_Textures an empty body, so a test can create a material with no texture behind it.
class Plain_material : public Rasteriser_material {
 public:
  void Release_Textures(Texture_cache &) override {}
};
