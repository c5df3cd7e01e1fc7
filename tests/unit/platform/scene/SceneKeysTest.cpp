// The key reference carries the notes of a registration where they belong: a note after a
// field is that field's, after an operation that operation's, and the type's note heads it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Component.h"
#include "platform/scene/SceneKeys.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

class KeyReferenceSample : public Component {
 public:
  float reach = 2;
  bool armed = false;
  int shots = 0;
  void Fire() {}
  void Aim(int) {}
};

TETHER_REGISTER(KeyReferenceSample, "KeyReferenceSample",
    .About("Put it on a cannon.")
    .Field("reach", &KeyReferenceSample::reach)
    .Doc("world units")
    .Field("armed", &KeyReferenceSample::armed)
    .Operation("Fire", &KeyReferenceSample::Fire)
    .Doc("one shot now")
    .State("shots", &KeyReferenceSample::shots)
    .Doc("fired so far")
    .Operation("Aim", &KeyReferenceSample::Aim));

namespace {

TEST(SceneKeyReference, NotesGoToTheTypeTheFieldAndTheOperationBeforeThem) {
  const std::string all = SceneKeyReference();
  const std::size_t at = all.find("## KeyReferenceSample\n");
  ASSERT_NE(at, std::string::npos);
  const std::string section = all.substr(at, all.find("\n## ", at + 1) - at);
  EXPECT_EQ(section,
            "## KeyReferenceSample\n\n"
            "Put it on a cannon.\n\n"
            "| key | takes | default | means |\n|---|---|---|---|\n"
            "| `reach` | number | 2 | world units |\n"
            "| `armed` | true \\| false | false | |\n\n"
            "In the dump only: `shots` (fired so far).\n\n"
            "Bindable: `Fire` (one shot now), `Aim(integer)`.\n");
}

}  // namespace
}  // namespace tether
