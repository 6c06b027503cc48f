#pragma once
// The feedback mail: a mailto: address with the user's message and a block of device
// information, handed to the desktop's mail program through the URL opener.
#include <string>
#include <string_view>

namespace game::Brightnook::FeedBack {

namespace EmailHandler {
void SendEmail(const std::string& userMessage);
// URL-escapes the text, a space as "%20".
std::string MyEscapeUrl(std::string_view text);
// The whole mailto: address SendEmail opens.
std::string ComposeMailto(const std::string& userMessage);
}  // namespace EmailHandler

namespace SystemInformation {
std::string GetSystemInfo();
}

}  // namespace game::Brightnook::FeedBack
