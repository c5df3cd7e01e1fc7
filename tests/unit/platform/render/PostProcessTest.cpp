// The camera's post-processing chain reaches the draw list with the values a component set,
// also without a GPU, and shows in the state dump.
#include "unit/platform/render/RenderTestSupport.h"
#include "platform/render/Material.h"
#include "platform/system/Platform.h"
#include "platform/scene/TypeRegistry.h"

namespace tether::testing {
namespace {

// These tests change the camera's pass chain or the texture store and then check what comes out
// the other end. Render() fills the fixture's shared draw list from the chain, so a chain edit
// shows in that list only after another Render(), and the assertions follow that order. The first
// two tests also read the chain through the registered Camera field, which the state dump uses.
// The last one needs no frame and works on the store alone, comparing ids, versions and counters
// before and after each call.
class PostProcessing : public RenderWorld {};

TEST_F(PostProcessing, MaterialUniformsSurviveAHeadlessFrame) {
  auto ripple = std::make_shared<Material>("ripple", "#version 300 es\nvoid main() {}\n");
  // One byte per texel here: 2048 × 1 takes 2048 bytes.
  const TextureId grad = textures.CreateAlpha("grad", 2048, 1, std::vector<std::uint8_t>(2048, 128));
  ripple->SetTexture("_GradTex", grad);
  camera->postProcess.Add(ripple);
  camera->postProcess.Add(ripple);  // once only
  auto platform = CreateHeadlessPlatform({});
  // Each frame overwrites the same uniforms, so the checks below see frame 3, where z is 0.1 * 3 =
  // 0.3.
  for (int frame = 1; frame <= 3; ++frame) {
    ripple->SetVector("_Drop1", Vec4{0.5f * camera->aspect(), 0.5f, 0.1f * frame, 0});
    ripple->SetColor("_Reflection", {0.5f, 0.5f, 0.5f, 1});
    ripple->SetFloat("_Strength", 0.7f);
    Render();
    platform->Present(list, textures);
  }
  ASSERT_EQ(list.postProcess.size(), 1u);
  const Material& m = *list.postProcess[0];
  EXPECT_EQ(m.shaderName(), "ripple");
  // Starting from 0.5f keeps the whole expression in float; 1920 / 1080 on its own would be
  // integer division and give 1.
  EXPECT_EQ(m.GetVector("_Drop1"), (Vec4{0.5f * 1920 / 1080, 0.5f, 0.3f, 0}));
  EXPECT_EQ(m.GetVector("_Reflection"), (Vec4{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_FLOAT_EQ(m.GetFloat("_Strength"), 0.7f);
  EXPECT_EQ(m.GetTexture("_GradTex"), grad);
  EXPECT_FALSE(m.HasProperty("_Drop2"));
  const Texture* t = textures.Get(grad);
  ASSERT_NE(t, nullptr);
  // Texels are stored as four bytes, so index 3 is the alpha of the first one.
  EXPECT_EQ(t->pixels[3], 128) << "one alpha channel, kept as the alpha of white texels";
  EXPECT_FALSE(platform->SaveScreenshot("/nonexistent/x.png"));

  // The dump shows the pass under the camera.
  const FieldInfo* field = TypeRegistry::Get().Find("Camera")->FindField("postProcess");
  ASSERT_NE(field, nullptr);
  const nlohmann::json dumped = field->write(*camera);
  EXPECT_EQ(dumped[0]["shader"], "ripple");
  EXPECT_FLOAT_EQ(dumped[0]["uniforms"]["_Drop1"][2].get<float>(), 0.3f);

  camera->postProcess.Remove(ripple.get());
  Render();
  EXPECT_TRUE(list.postProcess.empty());
}

TEST_F(PostProcessing, RestingPassesStayOnTheChainButOutOfTheFramesPasses) {
  std::vector<std::shared_ptr<Material>> m;
  for (const char* name : {"a", "b", "c"}) {
    m.push_back(std::make_shared<Material>(name, "#version 300 es\nvoid main() {}\n"));
    camera->postProcess.Add(m.back());
  }
  // The chain a, b, c with b resting becomes b, c once a is removed. Flags tied to slots instead
  // of passes would now show c resting.
  camera->postProcess.SetResting(m[1].get(), true);
  camera->postProcess.Remove(m[0].get());  // the flags move with their passes
  ASSERT_EQ(camera->postProcess.passes().size(), 2u);
  EXPECT_TRUE(camera->postProcess.resting(0));
  EXPECT_FALSE(camera->postProcess.resting(1));
  camera->postProcess.Add(m[0]);
  EXPECT_FALSE(camera->postProcess.resting(2)) << "a pass added runs";

  Render();
  ASSERT_EQ(list.postProcess.size(), 2u);
  // The chain is now b, c, a; skipping b leaves c and then a, in chain order.
  EXPECT_EQ(list.postProcess[0].get(), m[2].get());
  EXPECT_EQ(list.postProcess[1].get(), m[0].get());
  ASSERT_EQ(list.restingPostProcess.size(), 1u);
  EXPECT_EQ(list.restingPostProcess[0].get(), m[1].get());
  // The dump lists the whole chain, resting or not.
  const FieldInfo* field = TypeRegistry::Get().Find("Camera")->FindField("postProcess");
  EXPECT_EQ(field->write(*camera).size(), 3u);

  camera->postProcess.SetResting(m[1].get(), false);
  Render();
  EXPECT_EQ(list.postProcess.size(), 3u);
  EXPECT_TRUE(list.restingPostProcess.empty());
}

TEST_F(PostProcessing, TextureVersionsGrowAndReleasedIdsAreReused) {
  const TextureId id = textures.Create("runtime", 1, 1, {1, 2, 3, 4});
  const auto v0 = textures.Get(id)->version;
  // 2 × 1 texels at four bytes each need exactly the 8 bytes given, so an update may change the
  // size.
  EXPECT_TRUE(textures.Update(id, 2, 1, std::vector<std::uint8_t>(8, 9)));
  const auto v1 = textures.Get(id)->version;
  EXPECT_GT(v1, v0);
  // 2 × 2 would need 16 bytes; the refused update must leave the version alone too.
  EXPECT_FALSE(textures.Update(id, 2, 2, std::vector<std::uint8_t>(8, 9))) << "size and texels must agree";
  EXPECT_EQ(textures.Get(id)->version, v1);
  EXPECT_FALSE(textures.Update(0, 1, 1, {0, 0, 0, 0})) << "texture 0 stays white";
  EXPECT_EQ(textures.Find("runtime"), id);
  // The fixture's own textures are counted as well, so the checks compare against these starting
  // values.
  const std::size_t live = textures.live();
  const std::uint64_t releases = textures.releases();
  textures.Release(id);
  EXPECT_EQ(textures.Get(id), nullptr);
  EXPECT_EQ(textures.Find("runtime"), 0u);
  EXPECT_EQ(textures.releases(), releases + 1) << "backends learn that they may free it";
  EXPECT_EQ(textures.live(), live - 1);
  textures.Release(id);
  EXPECT_EQ(textures.releases(), releases + 1) << "a second release changes nothing";

  // A texture made and released on every load (the ripple's profile) takes the same id again,
  // with a version no backend has seen, so the store does not grow load after load.
  const std::size_t ids = textures.count();
  for (int load = 0; load < 3; ++load) {
    const TextureId again = textures.Create("profile", 4, 1, {});
    EXPECT_EQ(again, id);
    // Being above v1, the last version seen under this id, tells the new texture from the old one
    // despite the shared id.
    EXPECT_GT(textures.Get(again)->version, v1);
    textures.Release(again);
  }
  EXPECT_EQ(textures.count(), ids);
}

}  // namespace
}  // namespace tether::testing
