/*
 * Renders the donation panel and checks its three lines and confirm button, the two 200 by 200
 * pictures taken from image_dir, and that confirming sends CloseDonationPanel.
 */
#include <gtest/gtest.h>

#include "view_test_support.hpp"

namespace nelvi::app::view_test {
namespace {

TEST(DonationPage, ThreeLinesTwoPicturesAndConfirm) {
  auto state = loaded();
  state.show_donation_panel = true;
  state.image_dir = "image/";
  const auto root = render(state);

  EXPECT_EQ(gt::texts(root), (std::vector<std::string>{"如果您喜欢我们的作品，可以捐赠来支持我们",
                                                       "我们会更积极的动力改进升级软件,做出更多更好的软件",
                                                       "感谢您的捐助，谢谢！", "确定"}));
  const auto images = all_of<gui::Image>(root);
  ASSERT_EQ(images.size(), 2u);
  // The pictures come in page order, z.png before f.png.
  const char* paths[] = {"image/z.png", "image/f.png"};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto* image = gt::props<gui::Image>(images[i]);
    EXPECT_EQ(image->path, paths[i]);
    EXPECT_EQ(image->width, gui::Length(200));
    EXPECT_EQ(image->height, gui::Length(200));
  }

  // gt::press yields the message the button would send, or nothing if it sends none, hence the
  // ASSERT_TRUE before it is read.
  const auto sent = gt::press<Message>(button_labelled(root, "确定"));
  ASSERT_TRUE(sent);
  EXPECT_TRUE(std::holds_alternative<CloseDonationPanel>(*sent));
}

}  // namespace
}  // namespace nelvi::app::view_test
