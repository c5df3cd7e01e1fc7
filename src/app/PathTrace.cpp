/*
 * Gathers positions in memory during a run, writes them out as text, and reads such a file back
 * under stricter checks than the writing needs.
 */
#include "app/PathTrace.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace tether {

void PathTrace::Record(const World& world) {
  const GameObject* player = world.FindWithTag("Player");
  if (!player) return;
  const Vec3 p = player->transform().position();
  points_.push_back({p.x, p.y});
}

bool PathTrace::Save(const std::string& path) const {
  std::ofstream out(path, std::ios::trunc);
  for (const Vec2& p : points_) out << p.x << ' ' << p.y << '\n';
  return static_cast<bool>(out);
}

std::vector<Vec2> PathTrace::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the trace " + path);
  std::vector<Vec2> points;
  std::string line;
  // Blank lines are skipped but still counted, so the number in an error matches the line in the
  // file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    Vec2 p;
    std::string rest;
    // The extra read must fail: "1 2" passes, while "1 2 3" is refused, as are non-finite values.
    if (!(fields >> p.x >> p.y) || (fields >> rest) || !std::isfinite(p.x) || !std::isfinite(p.y)) {
      throw std::runtime_error(path + " line " + std::to_string(number) + ": expected \"x y\"");
    }
    points.push_back(p);
  }
  return points;
}

}  // namespace tether
