#include "app/donation_page.hpp"

#include <string>
#include <utility>
#include <vector>

#include "app/page_frame.hpp"

namespace nelvi::app {
namespace {

using El = gui::Element<Message>;

constexpr const char* first_line = "如果您喜欢我们的作品，可以捐赠来支持我们";

// A picture that is missing or cannot be decoded leaves its place empty.
// The first line says what both are for; their file names tell them apart.
El picture(const std::string& image_dir, const char* file) {
  return gui::image<Message>({.path = image_dir + file,
                              .width = 200,
                              .height = 200,
                              .accessible_name = first_line,
                              .accessible_description = file});
}

El pictures(const std::string& image_dir) {
  std::vector<El> children;
  children.reserve(2);
  children.push_back(picture(image_dir, "z.png"));
  children.push_back(picture(image_dir, "f.png"));
  return gui::row<Message>({.padding = 10}, std::move(children));
}

// Each line keeps to one line while the window leaves room, and wraps in a
// narrower one rather than being cut off.
El line(const char* content) { return gui::text<Message>({.content = content}); }

}  // namespace

gui::Element<Message> donation_page(const LoadedState& state) {
  std::vector<El> children;
  children.reserve(5);
  children.push_back(line(first_line));
  children.push_back(line("我们会更积极的动力改进升级软件,做出更多更好的软件"));
  children.push_back(line("感谢您的捐助，谢谢！"));
  children.push_back(pictures(state.image_dir));
  children.push_back(page_button("确定", CloseDonationPanel{}));
  return page_frame(gui::column<Message>({.spacing = 15, .padding = 20, .align_x = gui::Alignment::Center},
                                         std::move(children)),
                    gui::shrink);
}

}  // namespace nelvi::app
