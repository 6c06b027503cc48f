#include "models.h"

#include <cmath>

#include "engine/render/image_codec.h"

namespace models {
namespace {

constexpr float kPi = 3.14159265358979f;

Color Hex(uint32_t rgb) {
  return Color(static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
               static_cast<float>(rgb & 0xff) / 255.0f, 1.0f);
}

// The 2D art's palette.
const Color kRed = Hex(0xE8574B), kOrange = Hex(0xFFB347), kYellow = Hex(0xFFD65C), kStraw = Hex(0xF2C14E),
            kGreen = Hex(0x74BF4A), kLeaf = Hex(0x4E9A2E), kBlue = Hex(0x58B6E8), kSky = Hex(0x9FD3F0),
            kPink = Hex(0xF59BB8), kPurple = Hex(0xA065C8), kTeal = Hex(0x4DC3A6), kBrown = Hex(0x5B3A29),
            kWood = Hex(0xC98B52), kLightWood = Hex(0xD9A066), kCream = Hex(0xFFF6D6), kSand = Hex(0xF4D9A8),
            kGrey = Hex(0x8E9BA8), kLightGrey = Hex(0xCFD8E0), kDark = Hex(0x3A2A22), kSkin = Hex(0xFFD9B8),
            kWhite = Hex(0xFFFFFF), kIndigo = Hex(0x4B4FA8);

// One node holding one mesh of parts, each part with its material.
struct Single {
  ModelPlan plan;
  MeshPlan mesh;
  explicit Single(std::string name) {
    plan.name = name;
    mesh.name = std::move(name);
  }
  int Material(const std::string& name, Color c) {
    for (size_t i = 0; i < plan.materials.size(); ++i)
      if (plan.materials[i].name == name) return static_cast<int>(i);
    return plan.AddMaterial({name, c});
  }
  // Parts of one material go into one sub-mesh.
  void Add(int material, const Geometry& g) {
    for (size_t i = 0; i < mesh.materials.size(); ++i)
      if (mesh.materials[i] == material) {
        mesh.parts[i].Append(g);
        return;
      }
    mesh.parts.push_back(g);
    mesh.materials.push_back(material);
  }
  ModelPlan Done() {
    plan.meshes.push_back(std::move(mesh));
    NodePlan n;
    n.name = plan.name;
    n.mesh = 0;
    plan.AddNode(n);
    return std::move(plan);
  }
};

Geometry Ellipsoid(Vector3 radii, int segments = 20) { return Sphere(1.0f, segments).Transform({0, 0, 0}, {0, 0, 0}, radii); }

// --- food ---

ModelPlan Apple() {
  Single s("apple");
  // Wide shoulders, a narrower base and dimples at both poles.
  std::vector<Vector2> p;
  for (int i = 0; i <= 24; ++i) {
    float t = static_cast<float>(i) / 24.0f;
    float a = -kPi / 2 + kPi * t;
    float r = 0.5f * std::cos(a) * (0.86f + 0.14f * t);
    float y = 0.46f * std::sin(a) + 0.46f;
    if (t < 0.08f) y += (0.08f - t) * 0.6f;
    if (t > 0.9f) y -= (t - 0.9f) * 1.4f;
    p.push_back({r, y});
  }
  p.front().x = 0;
  p.back().x = 0;
  s.Add(s.Material("apple skin", kRed), Lathe(p, 32));
  s.Add(s.Material("stem", kBrown), Cylinder(0.035f, 0.25f, 10, 0.01f).Transform({0.02f, 0.9f, 0}, {0, 0, -12}));
  s.Add(s.Material("leaf", kGreen), Ellipsoid({0.2f, 0.03f, 0.1f}, 16).Transform({0.16f, 0.96f, 0}, {0, 20, 25}));
  return s.Done();
}

ModelPlan Orange() {
  Single s("orange");
  s.Add(s.Material("peel", kOrange), Sphere(0.5f, 32).Transform({0, 0.46f, 0}, {0, 0, 0}, {1, 0.92f, 1}));
  s.Add(s.Material("stem", kLeaf), Cylinder(0.06f, 0.06f, 10, 0.02f).Transform({0, 0.93f, 0}));
  s.Add(s.Material("leaf", kGreen), Ellipsoid({0.18f, 0.025f, 0.08f}, 16).Transform({0.14f, 0.94f, 0}, {0, -30, 15}));
  return s.Done();
}

ModelPlan Banana() {
  Single s("banana");
  std::vector<Vector3> c;
  std::vector<float> r;
  const int n = 20;
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    float a = -0.9f + 1.8f * t;
    c.push_back({1.1f * std::sin(a), 0.9f - 1.0f * std::cos(a) + 0.22f, 0});
    r.push_back(0.17f * std::pow(std::sin(kPi * (0.04f + 0.92f * t)), 0.6f));
  }
  r.front() = 0;
  r.back() = 0;
  s.Add(s.Material("peel", kYellow), Tube(c, r, 18));
  // A short stalk at one end and a dark tip at the other.
  Vector3 end = c.front(), dir = glm::normalize(c.front() - c[1]);
  s.Add(s.Material("stalk", kWood), Tube({end - dir * 0.02f, end + dir * 0.14f}, {0.05f, 0.04f}, 10));
  s.Add(s.Material("tip", kBrown), Sphere(0.04f, 10).Transform(c.back()));
  return s.Done();
}

ModelPlan Strawberry() {
  Single s("strawberry");
  std::vector<Vector2> p;
  for (int i = 0; i <= 20; ++i) {
    float t = static_cast<float>(i) / 20.0f;
    // A rounded point below, full shoulders above.
    float r = 0.36f * std::pow(std::sin(kPi / 2 * t), 0.7f) * (t > 0.85f ? std::cos((t - 0.85f) * 9.0f) : 1.0f);
    p.push_back({std::max(0.0f, r), 0.8f * t});
  }
  p.front().x = 0;
  p.back().x = 0;
  s.Add(s.Material("berry", Hex(0xE84B5B)), Lathe(p, 28));
  int seed = s.Material("seeds", kYellow);
  for (int i = 0; i < 24; ++i) {
    float t = 0.2f + 0.6f * static_cast<float>(i % 6) / 5.0f;
    float a = static_cast<float>(i) * 2.4f;
    float r = 0.36f * std::pow(std::sin(kPi / 2 * t), 0.7f);
    Vector3 at(r * std::cos(a), 0.8f * t, r * std::sin(a));
    s.Add(seed, Ellipsoid({0.025f, 0.035f, 0.025f}, 6).Transform(at));
  }
  int leaf = s.Material("leaves", kGreen);
  for (int i = 0; i < 6; ++i) {
    float a = static_cast<float>(i) * 60.0f;
    s.Add(leaf, Ellipsoid({0.2f, 0.03f, 0.07f}, 12).Transform({0, 0, 0}, {0, 0, -18}).Transform({0, 0.8f, 0}, {0, a, 0}));
  }
  s.Add(s.Material("stalk", kLeaf), Cylinder(0.03f, 0.18f, 8, 0.01f).Transform({0, 0.88f, 0}));
  return s.Done();
}

// --- kitchen ---

ModelPlan Bowl() {
  Single s("bowl");
  // Outside from the foot up to the rim; the inside down from the rim.
  std::vector<Vector2> out = {{0, 0}, {0.32f, 0}, {0.32f, 0}, {0.34f, 0.06f}};
  std::vector<Vector2> in;
  for (int i = 0; i <= 12; ++i) {
    float a = static_cast<float>(i) / 12.0f * kPi / 2;
    out.push_back({0.34f + 0.46f * std::sin(a), 0.06f + 0.44f * (1 - std::cos(a))});
  }
  Vector2 rim = out.back();
  out.push_back({rim.x, rim.y});
  out.push_back({rim.x - 0.03f, rim.y + 0.03f});
  out.push_back({rim.x - 0.06f, rim.y});
  out.push_back({rim.x - 0.06f, rim.y});
  for (int i = 12; i >= 0; --i) {
    float a = static_cast<float>(i) / 12.0f * kPi / 2;
    in.push_back({0.02f + 0.72f * std::sin(a), 0.12f + 0.38f * (1 - std::cos(a))});
  }
  in.push_back({0, 0.12f});
  s.Add(s.Material("bowl outside", kBlue), Lathe(out, 40));
  std::vector<Vector2> inside = {{rim.x - 0.06f, rim.y}};
  inside.insert(inside.end(), in.begin(), in.end());
  s.Add(s.Material("bowl inside", kCream), Lathe(inside, 40));
  return s.Done();
}

ModelPlan Counter() {
  Single s("kitchen_counter");
  int body = s.Material("cabinet", kCream), top = s.Material("worktop", kWood), door = s.Material("doors", kSand),
      knob = s.Material("handles", kGrey), plinth = s.Material("plinth", kLightWood);
  s.Add(body, RoundedBox({3.0f, 1.7f, 1.2f}, 0.08f).Transform({0, 0.95f, 0}));
  s.Add(top, RoundedBox({3.2f, 0.16f, 1.36f}, 0.07f).Transform({0, 1.86f, -0.02f}));
  s.Add(plinth, RoundedBox({2.9f, 0.12f, 1.1f}, 0.04f).Transform({0, 0.06f, 0.02f}));
  for (int i = 0; i < 3; ++i) {
    float x = -1.0f + static_cast<float>(i);
    s.Add(door, RoundedBox({0.88f, 1.4f, 0.06f}, 0.03f).Transform({x, 0.95f, -0.61f}));
    s.Add(knob, RoundedBox({0.08f, 0.3f, 0.08f}, 0.035f).Transform({x + (i == 2 ? -0.32f : 0.32f), 1.25f, -0.66f}));
  }
  return s.Done();
}

// --- toys and props ---

ModelPlan HayBlock() {
  Single s("hay_block");
  s.Add(s.Material("hay", kStraw), RoundedBox({1.2f, 0.8f, 0.8f}, 0.12f).Transform({0, 0.4f, 0}));
  int band = s.Material("twine", kWood);
  for (float x : {-0.3f, 0.3f}) s.Add(band, RoundedBox({0.07f, 0.84f, 0.84f}, 0.1f).Transform({x, 0.4f, 0}));
  // A few stalks sticking out of the ends.
  int stalk = s.Material("stalks", kYellow);
  for (int i = 0; i < 8; ++i) {
    float y = 0.15f + 0.08f * static_cast<float>(i), z = -0.25f + 0.07f * static_cast<float>((i * 5) % 8);
    float side = i % 2 ? 1.0f : -1.0f;
    s.Add(stalk, Cylinder(0.015f, 0.16f, 6).Transform({side * 0.62f, y, z}, {0, 0, 90.0f + 15.0f * side}));
  }
  return s.Done();
}

ModelPlan HoleTile() {
  Single s("hole_tile");
  const float half = 1.0f, hole = 0.55f, depth = 1.2f;
  const int segs = 48;
  // The ground: rays from the hole's edge out to the square's edge, in rings.
  Geometry top;
  const int rings = 6;
  for (int k = 0; k <= rings; ++k)
    for (int i = 0; i <= segs; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / segs;
      Vector3 d(std::cos(a), 0, std::sin(a));
      float toEdge = half / std::max(std::fabs(d.x), std::fabs(d.z));
      float t = static_cast<float>(k) / rings;
      float r = hole + (toEdge - hole) * t;
      Vector3 p = d * r;
      top.positions.push_back(p);
      top.normals.push_back({0, 1, 0});
      top.uvs.push_back({(p.x + half) / (2 * half), (p.z + half) / (2 * half)});
    }
  for (uint32_t k = 0; k < rings; ++k)
    for (uint32_t i = 0; i < segs; ++i) {
      uint32_t a = k * (segs + 1) + i, b = a + 1, c = a + segs + 1, d = c + 1;
      top.indices.insert(top.indices.end(), {a, c, b, b, c, d});
    }
  s.Add(s.Material("ground", kGreen), top.Finish());
  // The sides of the block of earth the hole goes down into.
  int soil = s.Material("soil", kLightWood);
  for (float side : {-1.0f, 1.0f}) {
    s.Add(soil, RoundedBox({2 * half, depth, 0.04f}, 0.015f).Transform({0, -depth / 2 - 0.01f, side * (half - 0.02f)}));
    s.Add(soil, RoundedBox({0.04f, depth, 2 * half}, 0.015f).Transform({side * (half - 0.02f), -depth / 2 - 0.01f, 0}));
  }
  // The hole's wall, seen from inside, and a dark bottom.
  Geometry wall = Lathe({{hole, -depth}, {hole, 0}}, segs);
  for (auto& n : wall.normals) n = -n;
  wall.Finish();
  int voidMat = s.plan.AddMaterial({"void", kIndigo, "Unlit/Void"});
  s.Add(voidMat, wall);
  Geometry floor = Lathe({{0, -depth}, {hole, -depth}}, segs);
  for (auto& n : floor.normals) n = {0, 1, 0};
  s.Add(voidMat, floor.Finish());
  return s.Done();
}

// Chevrons pointing along the belt, towards +v (or -v).
std::vector<uint8_t> BeltStripes(bool towardsLessV = false) {
  const int w = 32, h = 32;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool light = (((towardsLessV ? h - 1 - y : y) + std::abs(x - w / 2)) / 8) % 2 == 0;
      uint8_t* p = &px[static_cast<size_t>(y * w + x) * 4];
      Color c = light ? kLightGrey : kGrey;
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = 255;
    }
  return engine::image::EncodePng(px.data(), w, h, 4);
}

// A belt over two rollers on legs, `len` along x and `width` across, its top at height + roll.
// The texture repeats every `vUnit` along the belt; a negative one runs it the other way, so
// that a positive "_Speed" moves the top towards +x at that many units a second.
ModelPlan ConveyorBelt(const std::string& name, float len, float width, float vUnit) {
  Single s(name);
  const float roll = 0.18f, height = 0.9f;
  // The belt: one loop over both rollers, v running along it (so "_Speed" scrolls it).
  Geometry belt;
  std::vector<Vector2> loop;  // (x, y) around the side profile
  const int arc = 10;
  for (int i = 0; i <= arc; ++i) {
    float a = kPi / 2 - kPi * static_cast<float>(i) / arc;
    loop.push_back({len / 2 + roll * std::cos(a), height + roll * std::sin(a)});
  }
  for (int i = 0; i <= arc; ++i) {
    float a = -kPi / 2 - kPi * static_cast<float>(i) / arc;
    loop.push_back({-len / 2 + roll * std::cos(a), height + roll * std::sin(a)});
  }
  loop.push_back(loop.front());
  float along = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    if (i > 0) along += glm::length(loop[i] - loop[i - 1]);
    Vector2 c = loop[i].x > 0 ? Vector2(len / 2, height) : Vector2(-len / 2, height);
    Vector2 n = glm::normalize(loop[i] - c);
    if (std::fabs(loop[i].x) < len / 2 - 1e-3f) n = loop[i].y > height ? Vector2(0, 1) : Vector2(0, -1);
    for (float z : {-width / 2, width / 2}) {
      belt.positions.push_back({loop[i].x, loop[i].y, z});
      belt.normals.push_back({n.x, n.y, 0});
      belt.uvs.push_back({z > 0 ? 1.0f : 0.0f, along / vUnit});
    }
  }
  for (uint32_t i = 0; i + 1 < loop.size(); ++i) {
    uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    belt.indices.insert(belt.indices.end(), {a, c, b, b, c, d});
  }
  MaterialPlan beltMat{"belt", kWhite, "Custom/ConveyorBelt", {{"_Speed", 0.5f}}};
  // The texture moves towards -v as "_Speed" grows: the chevrons point the way it goes.
  beltMat.png = BeltStripes(vUnit < 0);
  s.Add(s.plan.AddMaterial(beltMat), belt.Finish());
  int frame = s.Material("frame", kBlue), metal = s.Material("rollers", kLightGrey), legs = s.Material("legs", kGrey);
  for (float z : {-width / 2 - 0.07f, width / 2 + 0.07f})
    s.Add(frame, RoundedBox({len + 0.5f, 0.3f, 0.1f}, 0.045f).Transform({0, height, z}));
  for (float x : {-len / 2, len / 2})
    s.Add(metal, Cylinder(roll * 0.9f, width + 0.02f, 20, 0.02f).Transform({x, height, 0}, {90, 0, 0}));
  // Legs at the ends, and every 4 units between them on a long belt.
  std::vector<float> legAt = {-len / 2 + 0.3f, len / 2 - 0.3f};
  const int gaps = static_cast<int>((len - 0.6f) / 4.0f);
  for (int i = 1; i < gaps; ++i) legAt.push_back(-len / 2 + 0.3f + (len - 0.6f) * static_cast<float>(i) / static_cast<float>(gaps));
  for (float x : legAt)
    for (float z : {-width / 2 - 0.07f, width / 2 + 0.07f})
      s.Add(legs, RoundedBox({0.14f, height, 0.14f}, 0.05f).Transform({x, height / 2, z}));
  return s.Done();
}

ModelPlan Car() {
  Single s("car");
  int paint = s.Material("paint", kRed), glass = s.Material("windows", kSky), tyre = s.Material("tyres", kDark),
      hub = s.Material("hubs", kLightGrey), lamp = s.Material("lamps", kYellow), trim = s.Material("trim", kGrey);
  // The car faces -z (towards a camera in front of it).
  s.Add(paint, RoundedBox({1.6f, 0.6f, 3.0f}, 0.25f).Transform({0, 0.6f, 0}));
  s.Add(paint, RoundedBox({1.3f, 0.6f, 1.5f}, 0.3f).Transform({0, 1.05f, 0.25f}));
  s.Add(glass, RoundedBox({1.34f, 0.36f, 1.2f}, 0.15f).Transform({0, 1.1f, 0.25f}));
  s.Add(glass, RoundedBox({1.1f, 0.34f, 0.1f}, 0.05f).Transform({0, 1.1f, -0.47f}, {-18, 0, 0}));
  for (float x : {-0.82f, 0.82f})
    for (float z : {-0.95f, 0.95f}) {
      s.Add(tyre, Cylinder(0.36f, 0.28f, 24, 0.1f).Transform({x, 0.36f, z}, {0, 0, 90}));
      s.Add(hub, Cylinder(0.16f, 0.3f, 16, 0.05f).Transform({x * 1.02f, 0.36f, z}, {0, 0, 90}));
    }
  for (float x : {-0.5f, 0.5f}) s.Add(lamp, Ellipsoid({0.16f, 0.1f, 0.06f}, 12).Transform({x, 0.68f, -1.5f}));
  s.Add(trim, RoundedBox({1.7f, 0.14f, 0.14f}, 0.06f).Transform({0, 0.36f, -1.5f}));
  s.Add(trim, RoundedBox({1.7f, 0.14f, 0.14f}, 0.06f).Transform({0, 0.36f, 1.5f}));
  return s.Done();
}

// A plate of bubbles; each bubble has a blend shape ("Pop0" ...) that presses it in.
ModelPlan PopIt() {
  ModelPlan plan;
  plan.name = "pop_it";
  MeshPlan mesh;
  mesh.name = "pop_it";
  const Color rows[3] = {kPink, kYellow, kTeal};
  int plate = plan.AddMaterial({"plate", kPurple});
  mesh.parts.push_back(RoundedBox({2.1f, 0.16f, 2.1f}, 0.08f).Transform({0, 0.08f, 0}));
  mesh.materials.push_back(plate);
  const float bubble = 0.28f, dome = 0.2f;
  std::vector<std::pair<int, Vector3>> bubbles;
  for (int row = 0; row < 3; ++row) {
    int mat = plan.AddMaterial({"bubbles " + std::to_string(row), rows[row]});
    Geometry part;
    for (int col = 0; col < 3; ++col) {
      Vector3 at(-0.65f + 0.65f * static_cast<float>(col), 0.16f, -0.65f + 0.65f * static_cast<float>(row));
      std::vector<Vector2> prof;
      for (int i = 0; i <= 8; ++i) {
        float a = kPi / 2 * static_cast<float>(i) / 8;
        prof.push_back({bubble * std::cos(a), dome * std::sin(a)});
      }
      prof.back().x = 0;
      Geometry g = Lathe(prof, 24).Transform(at);
      bubbles.push_back({static_cast<int>(part.positions.size()), at});
      part.Append(g);
    }
    mesh.parts.push_back(part);
    mesh.materials.push_back(mat);
  }
  // Offsets: a bubble's dome mirrored below the plate's top.
  const int total = mesh.vertexCount();
  const int perBubble = (8 + 1) * (24 + 1);
  int firstBubbleVertex = static_cast<int>(mesh.parts[0].positions.size());
  for (size_t b = 0; b < bubbles.size(); ++b) {
    BlendShapePlan shape;
    shape.name = "Pop" + std::to_string(b);
    shape.deltas.assign(static_cast<size_t>(total), Vector3(0.0f));
    int row = static_cast<int>(b) / 3;
    int start = firstBubbleVertex;
    for (int r = 0; r < row; ++r) start += static_cast<int>(mesh.parts[static_cast<size_t>(r + 1)].positions.size());
    start += (static_cast<int>(b) % 3) * perBubble;
    const Geometry& part = mesh.parts[static_cast<size_t>(row + 1)];
    int local = start - firstBubbleVertex;
    for (int r = 0; r < row; ++r) local -= static_cast<int>(mesh.parts[static_cast<size_t>(r + 1)].positions.size());
    for (int v = 0; v < perBubble; ++v) {
      float y = part.positions[static_cast<size_t>(local + v)].y - 0.16f;
      shape.deltas[static_cast<size_t>(start + v)] = Vector3(0, -1.6f * y, 0);
    }
    mesh.shapes.push_back(std::move(shape));
  }
  plan.meshes.push_back(std::move(mesh));
  NodePlan n;
  n.name = "pop_it";
  n.mesh = 0;
  plan.AddNode(n);
  // A clip that pops the middle bubble and lets it spring back.
  AnimationPlan pop{"Pop", {}};
  ChannelPlan ch;
  ch.node = 0;
  ch.path = "weights";
  ch.times = {0.0f, 0.15f, 0.6f};
  for (float w : {0.0f, 1.0f, 0.0f})
    for (size_t b = 0; b < bubbles.size(); ++b) ch.values.push_back(b == 4 ? w : 0.0f);
  pop.channels.push_back(ch);
  plan.animations.push_back(pop);
  return plan;
}

// A round little chef standing in a T pose; each arm has an upper and a lower bone so it bends
// at the elbow.
ModelPlan Character() {
  ModelPlan plan;
  plan.name = "character";
  int shirt = plan.AddMaterial({"shirt", kBlue}), skin = plan.AddMaterial({"skin", kSkin}),
      hat = plan.AddMaterial({"hat", kWhite}), eyes = plan.AddMaterial({"eyes", kDark}),
      cheeks = plan.AddMaterial({"cheeks", kPink}), trousers = plan.AddMaterial({"trousers", kBrown});
  // Nodes: the mesh, then the bones.
  NodePlan body{"body"};
  body.mesh = 0;
  body.skin = 0;
  plan.AddNode(body);
  int hips = plan.AddNode({"Hips", -1, {0, 0.9f, 0}});
  const float shoulderX = 0.42f, shoulderY = 1.55f, upper = 0.36f;
  int shoulderL = plan.AddNode({"UpperArm_L", hips, {-shoulderX, shoulderY - 0.9f, 0}});
  int elbowL = plan.AddNode({"LowerArm_L", shoulderL, {-upper, 0, 0}});
  int shoulderR = plan.AddNode({"UpperArm_R", hips, {shoulderX, shoulderY - 0.9f, 0}});
  int elbowR = plan.AddNode({"LowerArm_R", shoulderR, {upper, 0, 0}});
  // Bind poses: from model space to each bone's space as the bones stand.
  std::vector<int> joints = {hips, shoulderL, elbowL, shoulderR, elbowR};
  SkinPlan sk;
  sk.joints = joints;
  for (int j : joints) {
    Vector3 world(0.0f);
    for (int at = j; at >= 0; at = plan.nodes[static_cast<size_t>(at)].parent) world += plan.nodes[static_cast<size_t>(at)].position;
    sk.bindposes.push_back(glm::translate(Matrix4x4(1.0f), -world));
  }
  plan.skins.push_back(sk);

  MeshPlan mesh;
  mesh.name = "character";
  std::vector<Geometry> parts(6);
  auto add = [&](int mat, const Geometry& g) { parts[static_cast<size_t>(mat)].Append(g); };
  // Body, legs and head ride on the hips.
  std::vector<Vector2> torso;
  for (int i = 0; i <= 16; ++i) {
    float t = static_cast<float>(i) / 16.0f, a = -kPi / 2 + kPi * t;
    torso.push_back({0.45f * std::cos(a) * (1.0f - 0.15f * t), 0.95f + 0.38f * std::sin(a) + 0.3f * t});
  }
  torso.front().x = 0;
  torso.back().x = 0;
  add(shirt, Lathe(torso, 28));
  for (float x : {-0.2f, 0.2f}) {
    add(trousers, Cylinder(0.13f, 0.55f, 16, 0.06f).Transform({x, 0.42f, 0}));
    add(trousers, Ellipsoid({0.15f, 0.08f, 0.22f}, 12).Transform({x, 0.12f, -0.06f}));
  }
  add(skin, Sphere(0.36f, 28).Transform({0, 1.95f, 0}));
  for (float x : {-0.13f, 0.13f}) {
    add(eyes, Ellipsoid({0.04f, 0.06f, 0.03f}, 10).Transform({x, 2.0f, -0.33f}));
    add(cheeks, Ellipsoid({0.06f, 0.035f, 0.02f}, 10).Transform({x * 1.6f, 1.88f, -0.31f}));
  }
  add(hat, Cylinder(0.28f, 0.25f, 24, 0.04f).Transform({0, 2.3f, 0}));
  add(hat, Ellipsoid({0.36f, 0.2f, 0.36f}, 20).Transform({0, 2.48f, 0}));
  const size_t rigidEnd = [&] {
    size_t n = 0;
    for (auto& p : parts) n += p.positions.size();
    return n;
  }();
  (void)rigidEnd;
  // The arms: a sleeve tube from the shoulder to the elbow and on to the wrist, and a hand.
  struct Arm {
    float side;
  };
  std::vector<Geometry> armParts[2];
  for (float side : {-1.0f, 1.0f}) {
    std::vector<Vector3> c;
    std::vector<float> r;
    for (int i = 0; i <= 12; ++i) {
      float t = static_cast<float>(i) / 12.0f;
      c.push_back({side * (shoulderX - 0.08f + (2 * upper + 0.08f) * t), shoulderY, 0});
      r.push_back(i == 0 ? 0.0f : 0.1f);
    }
    add(shirt, Tube(c, r, 14));
    add(skin, Sphere(0.12f, 14).Transform({side * (shoulderX + 2 * upper + 0.08f), shoulderY, 0}));
  }
  mesh.parts = parts;
  for (int m = 0; m < 6; ++m) mesh.materials.push_back(m);
  // Weights from where each vertex sits: arm vertices by their distance out from the shoulder
  // (blended across the elbow), all else on the hips.
  for (const Geometry& g : mesh.parts)
    for (Vector3 p : g.positions) {
      engine::BoneWeight w;
      float out = std::fabs(p.x) - shoulderX;
      bool arm = out > -0.1f && std::fabs(p.y - shoulderY) < 0.16f && std::fabs(p.x) > 0.3f;
      if (!arm) {
        w.boneIndex[0] = 0;
        w.weight[0] = 1;
      } else {
        int up = p.x < 0 ? 1 : 3, low = up + 1;
        float t = std::clamp((out - (upper - 0.06f)) / 0.12f, 0.0f, 1.0f);
        w.boneIndex[0] = up;
        w.weight[0] = 1 - t;
        w.boneIndex[1] = low;
        w.weight[1] = t;
      }
      mesh.weights.push_back(w);
    }
  plan.meshes.push_back(std::move(mesh));
  // A wave: the right forearm swings up and back.
  AnimationPlan wave{"Wave", {}};
  ChannelPlan ch;
  ch.node = elbowR;
  ch.path = "rotation";
  ch.times = {0.0f, 0.4f, 0.8f};
  for (float deg : {0.0f, 70.0f, 0.0f}) {
    Quaternion q = glm::angleAxis(glm::radians(deg), Vector3(0, 0, 1));
    ch.values.insert(ch.values.end(), {q.x, q.y, q.z, q.w});
  }
  wave.channels.push_back(ch);
  plan.animations.push_back(wave);
  return plan;
}


// --- the popcorn machine and the ice-cream kitchen ---

// A small texture of one colour: the material stays white, so a tint set in the game (burnt,
// greyed) multiplies the model's own colour instead of replacing it.
std::vector<uint8_t> Swatch(Color c) {
  const int side = 4;
  std::vector<uint8_t> px(static_cast<size_t>(side) * side * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<uint8_t>(c.r * 255);
    px[i + 1] = static_cast<uint8_t>(c.g * 255);
    px[i + 2] = static_cast<uint8_t>(c.b * 255);
    px[i + 3] = 255;
  }
  return engine::image::EncodePng(px.data(), side, side, 4);
}

int Tintable(Single& s, const std::string& name, Color c) {
  MaterialPlan m{name, kWhite};
  m.png = Swatch(c);
  return s.plan.AddMaterial(m);
}

// A kernel about 0.12 long: a rounded drop, pointed at its germ.
ModelPlan CornKernel() {
  Single s("corn_kernel");
  std::vector<Vector2> p;
  for (int i = 0; i <= 12; ++i) {
    float t = static_cast<float>(i) / 12.0f;
    p.push_back({0.05f * std::pow(std::sin(kPi * t), 0.8f) * (0.55f + 0.45f * t), 0.12f * t - 0.06f});
  }
  p.front().x = 0;
  p.back().x = 0;
  s.Add(Tintable(s, "kernel", kOrange), Lathe(p, 14).Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 0.7f}));
  return s.Done();
}

// A popped corn: a puff of lumps round a centre, each shape a little different.
ModelPlan Popcorn(int variant) {
  Single s("popcorn_" + std::to_string(variant + 1));
  int puff = Tintable(s, "puff", kCream);
  const int lumps = 6 + variant;
  for (int i = 0; i < lumps; ++i) {
    float a = static_cast<float>(i) * (2.4f + 0.3f * static_cast<float>(variant));
    float up = std::sin(static_cast<float>(i) * 1.7f + static_cast<float>(variant));
    Vector3 at(0.07f * std::cos(a), 0.06f * up, 0.07f * std::sin(a));
    float r = 0.055f + 0.015f * std::cos(static_cast<float>(i * 3 + variant));
    s.Add(puff, Sphere(r, 12).Transform(at, {0, 0, 0}, {1, 0.85f, 1}));
  }
  s.Add(puff, Sphere(0.07f, 12));
  return s.Done();
}

// The machine's cart: a red cabinet with white stripes and wheels, a dark stove top and a burner
// ring under the pan. Top at y = 0, its front facing -z.
ModelPlan PopcornCart() {
  Single s("popcorn_cart");
  int red = s.Material("cart", kRed), white = s.Material("stripes", kWhite), top = s.Material("stove", kDark),
      flame = s.Material("burner", kOrange), wheel = s.Material("wheels", kDark), hub = s.Material("hubs", kYellow);
  s.Add(red, RoundedBox({6.4f, 2.4f, 2.4f}, 0.12f).Transform({0, -1.3f, 0.6f}));
  for (int i = 0; i < 5; ++i)
    s.Add(white, RoundedBox({0.42f, 2.0f, 0.05f}, 0.02f).Transform({-2.4f + 1.2f * static_cast<float>(i), -1.3f, -0.62f}));
  s.Add(top, RoundedBox({6.6f, 0.2f, 2.6f}, 0.08f).Transform({0, -0.1f, 0.6f}));
  s.Add(flame, Cylinder(2.2f, 0.06f, 40, 0.02f).Transform({0, 0.02f, 0.4f}, {0, 0, 0}, {1, 1, 0.45f}));
  for (float x : {-2.6f, 2.6f}) {
    s.Add(wheel, Cylinder(0.42f, 0.22f, 24, 0.06f).Transform({x, -2.6f, -0.55f}, {0, 0, 90}));
    s.Add(hub, Cylinder(0.16f, 0.24f, 16, 0.04f).Transform({x, -2.6f, -0.55f}, {0, 0, 90}));
  }
  return s.Done();
}

// A wide shallow pan, its floor at y = 0, and a long handle to the right.
ModelPlan PopcornPan() {
  Single s("popcorn_pan");
  int metal = s.Material("pan", kLightGrey), inside = s.Material("pan inside", kGrey), grip = s.Material("handle", kBrown);
  std::vector<Vector2> out = {{0, -0.06f}, {2.5f, -0.06f}, {2.5f, -0.06f}, {2.75f, 0.5f}, {2.75f, 0.5f}, {2.7f, 0.52f}};
  s.Add(metal, Lathe(out, 48).Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 0.45f}));
  std::vector<Vector2> in = {{2.7f, 0.52f}, {2.45f, 0.0f}, {2.45f, 0.0f}, {0, 0.0f}};
  s.Add(inside, Lathe(in, 48).Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 0.45f}));
  s.Add(metal, Cylinder(0.08f, 0.6f, 12).Transform({3.0f, 0.38f, 0}, {0, 0, 70}));
  s.Add(grip, RoundedBox({1.4f, 0.22f, 0.26f}, 0.1f).Transform({3.9f, 0.62f, 0}, {0, 0, 12}));
  return s.Done();
}

// The fridge: a tall body open at the front (-z) with two shelves; its door is a model of its own.
ModelPlan Fridge() {
  Single s("fridge");
  int body = s.Material("fridge", kSky), inner = s.Material("fridge inside", kWhite), shelf = s.Material("shelves", kLightGrey),
      feet = s.Material("feet", kGrey);
  const float w = 2.0f, h = 3.6f, d = 1.4f, wall = 0.1f;
  s.Add(body, RoundedBox({w, wall, d}, 0.04f).Transform({0, h - wall / 2, 0}));
  s.Add(body, RoundedBox({w, wall, d}, 0.04f).Transform({0, 0.2f + wall / 2, 0}));
  for (float x : {-w / 2 + wall / 2, w / 2 - wall / 2}) s.Add(body, RoundedBox({wall, h - 0.2f, d}, 0.04f).Transform({x, 0.2f + (h - 0.2f) / 2, 0}));
  s.Add(inner, RoundedBox({w - 2 * wall, h - 0.2f - 2 * wall, 0.06f}, 0.02f).Transform({0, 0.2f + (h - 0.2f) / 2, d / 2 - 0.03f}));
  for (float y : {1.3f, 2.45f}) s.Add(shelf, RoundedBox({w - 2 * wall, 0.05f, d - 0.15f}, 0.02f).Transform({0, y, 0.05f}));
  for (float x : {-0.8f, 0.8f}) s.Add(feet, Cylinder(0.1f, 0.2f, 12).Transform({x, 0.1f, 0}));
  return s.Done();
}

// The fridge's door, hinged on its left edge at the origin, closing over -z.
ModelPlan FridgeDoor() {
  Single s("fridge_door");
  int door = s.Material("door", kSky), trim = s.Material("trim", kWhite), handle = s.Material("handle", kLightGrey);
  s.Add(door, RoundedBox({2.0f, 3.4f, 0.12f}, 0.06f).Transform({1.0f, 1.9f, 0}));
  s.Add(trim, RoundedBox({1.7f, 0.08f, 0.04f}, 0.02f).Transform({1.0f, 2.6f, -0.07f}));
  s.Add(handle, RoundedBox({0.12f, 1.0f, 0.14f}, 0.05f).Transform({1.75f, 1.9f, -0.13f}));
  return s.Done();
}

// A milk carton with a gabled top, standing on its base.
ModelPlan MilkCarton() {
  Single s("milk_carton");
  int card = s.Material("carton", kWhite), label = s.Material("label", kBlue), cap = s.Material("cap", kRed);
  s.Add(card, RoundedBox({0.5f, 0.8f, 0.5f}, 0.03f).Transform({0, 0.4f, 0}));
  s.Add(card, RoundedBox({0.36f, 0.36f, 0.5f}, 0.03f).Transform({0, 0.82f, 0}, {0, 0, 45}, {1, 0.8f, 1}));
  s.Add(label, RoundedBox({0.52f, 0.3f, 0.52f}, 0.02f).Transform({0, 0.4f, 0}));
  s.Add(cap, Cylinder(0.07f, 0.08f, 12, 0.02f).Transform({0.1f, 1.0f, 0}));
  return s.Done();
}

// A juice bottle: the juice first (the game reads its colour), then the glass and the cap.
ModelPlan JuiceBottle() {
  Single s("juice_bottle");
  int juice = s.Material("juice", kOrange), glass = s.plan.AddMaterial({"glass", Color(0.85f, 0.95f, 1.0f, 0.35f), "", {}, Color(0, 0, 0, 1), {}, true}),
      cap = s.Material("cap", kGreen);
  s.Add(juice, Cylinder(0.2f, 0.62f, 24, 0.04f).Transform({0, 0.35f, 0}));
  std::vector<Vector2> p = {{0, 0}, {0.24f, 0}, {0.24f, 0}, {0.24f, 0.72f}, {0.1f, 0.92f}, {0.1f, 1.02f}, {0, 1.02f}};
  s.Add(glass, Lathe(p, 24));
  s.Add(cap, Cylinder(0.11f, 0.1f, 16, 0.02f).Transform({0, 1.06f, 0}));
  return s.Done();
}

// A jug of water with a spout and a handle.
ModelPlan WaterJug() {
  Single s("water_jug");
  int water = s.Material("water", kSky), jug = s.plan.AddMaterial({"jug", Color(0.9f, 0.97f, 1.0f, 0.4f), "", {}, Color(0, 0, 0, 1), {}, true}),
      handle = s.Material("handle", kBlue);
  s.Add(water, Cylinder(0.26f, 0.5f, 24, 0.04f).Transform({0, 0.3f, 0}));
  std::vector<Vector2> p = {{0, 0}, {0.3f, 0}, {0.3f, 0}, {0.32f, 0.8f}, {0.34f, 0.84f}, {0, 0.84f}};
  s.Add(jug, Lathe(p, 24));
  s.Add(handle, Tube({{0.3f, 0.7f, 0}, {0.5f, 0.6f, 0}, {0.5f, 0.25f, 0}, {0.3f, 0.15f, 0}}, {0.05f, 0.05f, 0.05f, 0.05f}, 10));
  return s.Done();
}

// A wooden spoon, its bowl at the origin and the handle up along y.
ModelPlan Spoon() {
  Single s("spoon");
  int wood = s.Material("spoon", kLightWood);
  s.Add(wood, Ellipsoid({0.16f, 0.06f, 0.24f}, 14).Transform({0, 0.05f, 0}, {-70, 0, 0}));
  s.Add(wood, Cylinder(0.045f, 1.4f, 10, 0.02f).Transform({0, 0.8f, 0}));
  return s.Done();
}

// An ice cream in a cone: the scoop first (the game tints it with the mixture), then the cone.
ModelPlan IceCreamCone() {
  Single s("ice_cream_cone");
  int scoop = Tintable(s, "ice cream", kWhite), cone = s.Material("cone", kStraw), cherry = s.Material("cherry", kRed);
  s.Add(scoop, Sphere(0.42f, 24).Transform({0, 1.15f, 0}, {0, 0, 0}, {1, 0.9f, 1}));
  s.Add(scoop, RoundedBox({0.86f, 0.14f, 0.86f}, 0.07f).Transform({0, 0.86f, 0}));
  s.Add(cone, Lathe({{0, 0}, {0.02f, 0}, {0.4f, 0.85f}, {0.4f, 0.85f}, {0, 0.85f}}, 24));
  s.Add(cherry, Sphere(0.1f, 12).Transform({0, 1.6f, 0}));
  return s.Done();
}


// --- the cutting belt: food the knife cuts in two, a gift, a stone and the knives ---
// Kept low in triangles: a piece the slicer leaves small enough gets a body and tumbles.

ModelPlan Tomato() {
  Single s("tomato");
  s.Add(s.Material("tomato skin", Hex(0xE84B3C)), Sphere(0.42f, 16).Transform({0, 0.34f, 0}, {0, 0, 0}, {1, 0.8f, 1}));
  int leaf = s.Material("calyx", kGreen);
  for (int i = 0; i < 5; ++i)
    s.Add(leaf, Ellipsoid({0.15f, 0.025f, 0.05f}, 8).Transform({0.1f, 0, 0}).Transform({0, 0.67f, 0}, {0, 72.0f * static_cast<float>(i), 0}));
  s.Add(s.Material("stalk", kLeaf), Cylinder(0.03f, 0.12f, 6, 0.01f).Transform({0, 0.72f, 0}));
  return s.Done();
}

// Lying along x, the leaves at -x, so cuts across the belt make round slices.
ModelPlan Carrot() {
  Single s("carrot");
  std::vector<Vector3> c;
  std::vector<float> r;
  for (int i = 0; i <= 8; ++i) {
    float t = static_cast<float>(i) / 8.0f;
    c.push_back({-0.6f + 1.3f * t, 0.2f - 0.06f * t, 0});
    r.push_back(i == 0 ? 0.0f : 0.19f * std::pow(1.0f - t, 0.7f) * (t < 0.12f ? 0.75f + 2.0f * t : 1.0f));
  }
  r.back() = 0;
  s.Add(s.Material("carrot skin", Hex(0xFF8C2E)), Tube(c, r, 14));
  int leaf = s.Material("carrot leaves", kGreen);
  for (int i = -1; i <= 1; ++i)
    s.Add(leaf, Ellipsoid({0.22f, 0.05f, 0.05f}, 8).Transform({-0.78f, 0.27f + 0.05f * static_cast<float>(i), 0.06f * static_cast<float>(i)},
                                                               {0, 20.0f * static_cast<float>(i), -25.0f * static_cast<float>(i) - 10}));
  return s.Done();
}

ModelPlan Cucumber() {
  Single s("cucumber");
  std::vector<Vector3> c;
  std::vector<float> r;
  for (int i = 0; i <= 10; ++i) {
    float t = static_cast<float>(i) / 10.0f;
    c.push_back({-0.7f + 1.4f * t, 0.2f + 0.04f * std::sin(kPi * t), 0});
    r.push_back(0.2f * std::pow(std::max(0.0f, std::sin(kPi * t)), 0.35f));
  }
  s.Add(s.Material("cucumber skin", Hex(0x4E9A2E)), Tube(c, r, 14));
  s.Add(s.Material("cucumber stalk", kLeaf), Cylinder(0.035f, 0.1f, 6, 0.01f).Transform({-0.74f, 0.2f, 0}, {0, 0, 90}));
  return s.Done();
}

ModelPlan Watermelon() {
  Single s("watermelon");
  s.Add(s.Material("melon rind", Hex(0x3F9A3A)), Sphere(0.5f, 18).Transform({0, 0.42f, 0}, {0, 0, 0}, {1.25f, 0.85f, 0.95f}));
  s.Add(s.Material("stalk", kBrown), Cylinder(0.03f, 0.1f, 6, 0.01f).Transform({-0.6f, 0.5f, 0}, {0, 0, 70}));
  return s.Done();
}

ModelPlan Lemon() {
  Single s("lemon");
  Geometry g = Sphere(0.3f, 14).Transform({0, 0.3f, 0}, {0, 0, 0}, {1.35f, 1, 1});
  // Little points at both ends.
  for (Vector3& p : g.positions) p.x *= 1.0f + 0.25f * std::pow(std::abs(p.x) / 0.405f, 6.0f);
  s.Add(s.Material("lemon peel", kYellow), g);
  s.Add(s.Material("leaf", kGreen), Ellipsoid({0.14f, 0.02f, 0.06f}, 8).Transform({-0.3f, 0.52f, 0}, {0, 0, 20}));
  return s.Done();
}

// Lying along x, its cap at -x.
ModelPlan Eggplant() {
  Single s("eggplant");
  std::vector<Vector3> c;
  std::vector<float> r;
  for (int i = 0; i <= 10; ++i) {
    float t = static_cast<float>(i) / 10.0f;
    c.push_back({-0.55f + 1.2f * t, 0.26f, 0});
    r.push_back((0.14f + 0.14f * t) * std::pow(std::sin(kPi * (0.5f + 0.5f * t)) * 0.9f + 0.1f, 0.3f) * (i == 0 ? 0.0f : 1.0f));
  }
  r.back() = 0;
  s.Add(s.Material("eggplant skin", kPurple), Tube(c, r, 14));
  s.Add(s.Material("eggplant cap", kGreen), Cylinder(0.12f, 0.1f, 10, 0.03f).Transform({-0.56f, 0.26f, 0}, {0, 0, 90}));
  s.Add(s.Material("stalk", kLeaf), Cylinder(0.03f, 0.16f, 6, 0.01f).Transform({-0.66f, 0.28f, 0}, {0, 0, 80}));
  return s.Done();
}

// A present: a box with a ribbon each way and a bow on top.
ModelPlan GiftBox() {
  Single s("gift_box");
  s.Add(s.Material("wrapping", kPurple), RoundedBox({0.7f, 0.6f, 0.7f}, 0.05f, 2).Transform({0, 0.3f, 0}));
  int ribbon = s.Material("ribbon", kYellow);
  s.Add(ribbon, RoundedBox({0.14f, 0.62f, 0.72f}, 0.02f, 1).Transform({0, 0.3f, 0}));
  s.Add(ribbon, RoundedBox({0.72f, 0.62f, 0.14f}, 0.02f, 1).Transform({0, 0.3f, 0}));
  for (float side : {-1.0f, 1.0f})
    s.Add(ribbon, Ellipsoid({0.14f, 0.07f, 0.06f}, 8).Transform({side * 0.11f, 0.66f, 0}, {0, 0, side * 25}));
  return s.Done();
}

// A grey pebble: not food, the knife must not cut it.
ModelPlan Stone() {
  Single s("stone");
  Geometry g = Sphere(0.4f, 12).Transform({0, 0.26f, 0}, {0, 20, 0}, {1.15f, 0.65f, 0.9f});
  for (Vector3& p : g.positions) p *= 1.0f + 0.06f * std::sin(p.x * 11 + p.z * 7);
  s.Add(s.Material("stone", kGrey), g);
  s.Add(s.Material("stone spots", kLightGrey), Ellipsoid({0.08f, 0.03f, 0.06f}, 6).Transform({0.12f, 0.51f, -0.1f}));
  return s.Done();
}

// Knives stand on their edge: the cutting edge along x at y = 0 (its middle at the origin), the
// flat sides facing -z and +z, the handle out to +x.
ModelPlan Knife(const std::string& name, Vector2 blade, Color handle, float tipRound) {
  Single s(name);
  int steel = s.Material("blade", Hex(0xE6EDF2)), grip = s.Material("handle", handle), rivet = s.Material("rivets", kWhite);
  s.Add(steel, RoundedBox({blade.x, blade.y, 0.05f}, tipRound, 2).Transform({0, blade.y / 2, 0}));
  s.Add(steel, RoundedBox({0.12f, 0.14f, 0.09f}, 0.03f, 1).Transform({blade.x / 2 + 0.03f, blade.y - 0.12f, 0}));
  s.Add(grip, RoundedBox({0.75f, 0.2f, 0.15f}, 0.07f, 2).Transform({blade.x / 2 + 0.45f, blade.y - 0.12f, 0}));
  for (float x : {0.25f, 0.6f})
    for (float z : {-0.08f, 0.08f})
      s.Add(rivet, Cylinder(0.03f, 0.02f, 8).Transform({blade.x / 2 + x, blade.y - 0.12f, z}, {90, 0, 0}));
  return s.Done();
}

// --- the hay-block field ---

// One unit cell of a hay block, centred: a bale a little under a unit so neighbours show their
// seams, two bands of twine (tinted per shape in the game) and stalks poking out of the sides.
ModelPlan HayCube() {
  Single s("hay_cube");
  s.Add(s.Material("hay", kStraw), RoundedBox({0.94f, 0.94f, 0.94f}, 0.16f, 2));
  // Straw lines on the front and stalks poking out of the sides, in one material.
  int straw = s.Material("straw", kYellow);
  for (int i = 0; i < 3; ++i) {
    const float y = -0.25f + 0.25f * static_cast<float>(i);
    s.Add(straw, RoundedBox({0.7f, 0.03f, 0.02f}, 0.01f, 1).Transform({0.03f * static_cast<float>(i % 2), y, -0.475f}));
  }
  for (int i = 0; i < 4; ++i) {
    const float y = -0.3f + 0.18f * static_cast<float>(i), side = i % 2 ? 1.0f : -1.0f;
    s.Add(straw, Cylinder(0.016f, 0.14f, 4).Transform({side * 0.5f, y, -0.2f + 0.1f * static_cast<float>(i % 3)}, {0, 0, 90.0f + 20.0f * side}));
  }
  int twine = Tintable(s, "twine", kCream);
  for (float x : {-0.22f, 0.22f}) s.Add(twine, RoundedBox({0.07f, 0.98f, 0.98f}, 0.1f, 1).Transform({x, 0, 0}));
  return s.Done();
}

// The field the blocks stand on: a grass top at y = 0 over a band of earth, wide enough for
// any screen, tufts along its front edge.
ModelPlan HayField() {
  Single s("hay_field");
  s.Add(s.Material("grass", kGreen), RoundedBox({20.0f, 0.3f, 3.0f}, 0.1f).Transform({0, -0.15f, 1.0f}));
  s.Add(s.Material("earth", kWood), RoundedBox({20.0f, 1.6f, 2.9f}, 0.1f).Transform({0, -1.1f, 1.05f}));
  int tuft = s.Material("tufts", kLeaf);
  for (int i = 0; i < 40; ++i) {
    const float x = -9.75f + 0.5f * static_cast<float>(i);
    s.Add(tuft, Ellipsoid({0.16f, 0.1f, 0.08f}, 8).Transform({x, 0.0f, -0.45f}));
  }
  return s.Done();
}

// A red barn with a white-trimmed door, its front facing -z, standing on y = 0.
ModelPlan Barn() {
  Single s("barn");
  int red = s.Material("barn", kRed), trim = s.Material("trim", kWhite), roof = s.Material("roof", kBrown);
  s.Add(red, RoundedBox({3.0f, 2.2f, 2.0f}, 0.06f).Transform({0, 1.1f, 0}));
  // The gable: a square turned on its corner, its lower half inside the walls.
  s.Add(red, RoundedBox({2.1f, 2.1f, 1.9f}, 0.05f).Transform({0, 2.2f, 0}, {0, 0, 45}));
  for (float side : {-1.0f, 1.0f})
    s.Add(roof, RoundedBox({2.3f, 0.16f, 2.2f}, 0.05f).Transform({side * 0.78f, 2.95f, 0}, {0, 0, -side * 45}));
  s.Add(trim, RoundedBox({1.3f, 1.5f, 0.05f}, 0.02f).Transform({0, 0.75f, -1.02f}));
  s.Add(red, RoundedBox({1.1f, 1.3f, 0.05f}, 0.02f).Transform({0, 0.75f, -1.05f}));
  for (float a : {48.0f, -48.0f}) s.Add(trim, RoundedBox({0.1f, 1.7f, 0.05f}, 0.02f).Transform({0, 0.75f, -1.08f}, {0, 0, a}));
  s.Add(trim, RoundedBox({0.6f, 0.6f, 0.05f}, 0.02f).Transform({0, 2.55f, -0.98f}));
  return s.Done();
}
}  // namespace

const std::vector<Recipe>& AllModels() {
  static const std::vector<Recipe> all = {
      {"kitchen_counter", Counter}, {"bowl", Bowl},       {"apple", Apple},        {"orange", Orange},
      {"banana", Banana},           {"strawberry", Strawberry}, {"character", Character}, {"pop_it", PopIt},
      {"hole_tile", HoleTile},      {"conveyor_belt", [] { return ConveyorBelt("conveyor_belt", 4.0f, 1.0f, 1.0f); }}, {"hay_block", HayBlock}, {"car", Car},
      {"corn_kernel", CornKernel},  {"popcorn_1", [] { return Popcorn(0); }}, {"popcorn_2", [] { return Popcorn(1); }},
      {"popcorn_3", [] { return Popcorn(2); }}, {"popcorn_cart", PopcornCart}, {"popcorn_pan", PopcornPan},
      {"fridge", Fridge},           {"fridge_door", FridgeDoor}, {"milk_carton", MilkCarton}, {"juice_bottle", JuiceBottle},
      {"water_jug", WaterJug},      {"spoon", Spoon},   {"ice_cream_cone", IceCreamCone},
      {"long_conveyor_belt", [] { return ConveyorBelt("long_conveyor_belt", 16.0f, 1.6f, -1.0f); }},
      {"tomato", Tomato},           {"carrot", Carrot}, {"cucumber", Cucumber}, {"watermelon", Watermelon},
      {"lemon", Lemon},             {"eggplant", Eggplant},
      {"gift_box", GiftBox},        {"stone", Stone},
      {"chef_knife", [] { return Knife("chef_knife", {1.6f, 0.5f}, kRed, 0.02f); }},
      {"cleaver", [] { return Knife("cleaver", {1.2f, 0.8f}, kBlue, 0.02f); }},
      {"round_knife", [] { return Knife("round_knife", {1.4f, 0.45f}, kPink, 0.2f); }},
      {"hay_cube", HayCube},        {"hay_field", HayField}, {"barn", Barn},
  };
  return all;
}

}  // namespace models
