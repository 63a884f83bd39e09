#include "membership/shared_ui/membership_settings_icon.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>

#include "engine/uitk/painter_2d.h"

namespace {

using engine::Vec2;
using engine::uitk::Box;
using engine::uitk::Painter2D;

constexpr float kGrid = 24.0f;
constexpr float kPi = 3.14159265358979323846f;

// Strokes on the grid, mapped into the content box.
class IconPen {
 public:
  IconPen(Painter2D& painter, const Box& content) : painter_(painter), content_(content) {}

  void Line(std::initializer_list<Vec2> points) {
    painter_.BeginPath();
    bool first = true;
    for (Vec2 p : points) {
      if (first) painter_.MoveTo(Map(p));
      else painter_.LineTo(Map(p));
      first = false;
    }
    painter_.Stroke();
  }

  // 33 points from the right-most one; the grid's scale is the same along each axis.
  void Ellipse(float cx, float cy, float rx, float ry) {
    painter_.BeginPath();
    painter_.Ellipse(Map({cx, cy}), {rx * content_.width / kGrid, ry * content_.height / kGrid}, 32);
    painter_.Stroke();
  }

  void Square(float x, float y) { Line({{x, y}, {x + 7, y}, {x + 7, y + 7}, {x, y + 7}, {x, y}}); }

  void Star() {
    painter_.BeginPath();
    for (int i = 0; i <= 10; ++i) {
      float radius = i % 2 == 0 ? 10.0f : 4.8f;
      float angle = i * kPi / 5 - kPi / 2;
      Vec2 p = Map({12 + radius * std::cos(angle), 12 + radius * std::sin(angle)});
      if (i == 0) painter_.MoveTo(p);
      else painter_.LineTo(p);
    }
    painter_.Stroke();
  }

 private:
  Vec2 Map(Vec2 grid) const {
    return {content_.x + content_.width * grid.x / kGrid, content_.y + content_.height * grid.y / kGrid};
  }

  Painter2D& painter_;
  Box content_;
};

using Drawing = std::function<void(IconPen&)>;

const std::map<std::string, Drawing, std::less<>>& Icons() {
  static const std::map<std::string, Drawing, std::less<>> kIcons = {
      {"sound", [](IconPen& p) {
         p.Line({{3, 9}, {7, 9}, {12, 5}, {12, 19}, {7, 15}, {3, 15}, {3, 9}});
         p.Line({{16, 8}, {18, 10}, {18, 14}, {16, 16}});
         p.Line({{19, 5}, {22, 9}, {22, 15}, {19, 19}});
       }},
      {"close", [](IconPen& p) {
         p.Line({{6, 6}, {18, 18}});
         p.Line({{18, 6}, {6, 18}});
       }},
      {"help", [](IconPen& p) {
         p.Ellipse(12, 12, 9, 9);
         p.Line({{8, 9}, {9, 6}, {13, 6}, {16, 8}, {16, 10}, {12, 13}, {12, 15}});
         p.Ellipse(12, 18, 0.3f, 0.3f);
       }},
      {"down", [](IconPen& p) { p.Line({{5, 9}, {12, 16}, {19, 9}}); }},
      {"profile", [](IconPen& p) {
         p.Ellipse(12, 7, 4, 4);
         p.Line({{4, 21}, {4, 18}, {6, 14}, {9, 12}, {15, 12}, {18, 14}, {20, 18}, {20, 21}});
       }},
      {"back", [](IconPen& p) { p.Line({{15, 5}, {8, 12}, {15, 19}}); }},
      {"facebook", [](IconPen& p) {
         p.Line({{10, 22}, {10, 13}, {6, 13}, {6, 9}, {10, 9}, {10, 6}, {12, 2}, {18, 2}, {18, 6},
                 {14, 6}, {14, 9}, {18, 9}, {17, 13}, {14, 13}, {14, 22}});
       }},
      {"chevron", [](IconPen& p) { p.Line({{9, 5}, {16, 12}, {9, 19}}); }},
      {"music", [](IconPen& p) {
         p.Line({{9, 18}, {9, 5}, {20, 3}, {20, 16}});
         p.Line({{9, 9}, {20, 7}});
         p.Ellipse(6, 19, 3, 2);
         p.Ellipse(17, 17, 3, 2);
       }},
      {"grid", [](IconPen& p) {
         p.Square(3, 3);
         p.Square(3, 14);
         p.Square(14, 3);
         p.Square(14, 14);
       }},
      {"language", [](IconPen& p) {
         p.Ellipse(12, 12, 9, 9);
         p.Ellipse(12, 12, 4, 9);
         p.Line({{3, 12}, {21, 12}});
       }},
      {"plus", [](IconPen& p) {
         p.Line({{12, 4}, {12, 20}});
         p.Line({{4, 12}, {20, 12}});
       }},
      {"star", [](IconPen& p) { p.Star(); }},
      {"instagram", [](IconPen& p) {
         p.Line({{7, 3}, {17, 3}, {21, 7}, {21, 17}, {17, 21}, {7, 21}, {3, 17}, {3, 7}, {7, 3}});
         p.Ellipse(12, 12, 4, 4);
         p.Ellipse(17, 7, 0.5f, 0.5f);
       }},
      {"mail", [](IconPen& p) {
         p.Line({{3, 5}, {21, 5}, {21, 19}, {3, 19}, {3, 5}, {12, 12}, {21, 5}});
       }},
      {"lock", [](IconPen& p) {
         p.Line({{7, 10}, {7, 6}, {9, 3}, {15, 3}, {17, 6}, {17, 10}});
         p.Line({{4, 10}, {20, 10}, {20, 22}, {4, 22}, {4, 10}});
         p.Line({{12, 14}, {12, 18}});
       }},
  };
  return kIcons;
}

void DrawDefault(IconPen& p) {
  p.Line({{4, 6}, {20, 6}});
  p.Line({{4, 12}, {20, 12}});
  p.Line({{4, 18}, {20, 18}});
  p.Line({{8, 3}, {8, 9}});
  p.Line({{16, 9}, {16, 15}});
  p.Line({{10, 15}, {10, 21}});
}

}  // namespace

MembershipSettingsIcon::MembershipSettingsIcon(std::string symbol) : symbol_(std::move(symbol)) {
  inlineStyle().picking = engine::uitk::Picking::Ignore;
  AddClass("jx-icon");
  SetGenerateVisualContent([this](Painter2D& painter) {
    Draw(symbol_, painter, contentBox(), computed().color);
  });
}

void MembershipSettingsIcon::Draw(std::string_view symbol, Painter2D& painter, const Box& content,
                                  engine::Color color) {
  painter.strokeColor = color;
  painter.lineWidth = std::max(1.0f, content.width / kGrid * 1.7f);
  IconPen pen(painter, content);
  auto icon = Icons().find(symbol);
  if (icon == Icons().end()) DrawDefault(pen);
  else icon->second(pen);
}
