/*
 * Builds a feedback mail as one mailto: address and hands it to the URL opener. SendEmail stops
 * early when no support address is set; otherwise ComposeMailto joins the user's text, a gap and
 * the device block. Subject and body are escaped separately, so an "&" or "=" inside them can't be
 * taken for one of the address's own separators.
 */
#include "services/feedback/EmailHandler.h"

#include <cstdio>

#include "services/core/AppConstants.h"
#include "services/core/AppSettings.h"
#include "engine/core/core.h"
#include "engine/sdk/sdk.h"

namespace game::Brightnook::FeedBack {

std::string SystemInformation::GetSystemInfo() {
  engine::sdk::DeviceInfo d = engine::sdk::Device().Info();
  return "~~~~~ SUPPORT INFORMATION ~~~~~\r\nApplication: " + d.productName + "\r\nApp Version: " +
         AppConstants::AppVersion + "\r\nDevice Model: " + d.deviceModel + "\r\nArchitecture: " + d.processorType +
         "\r\nOS: " + d.operatingSystem + "\r\nMemory: " + std::to_string(d.systemMemorySize) +
         "\r\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n\r\n";
}

// Works byte by byte: ASCII letters, digits and - _ . ~ pass through, and any other byte becomes
// "%" and two upper-case hex digits. For example, "é" in UTF-8 is the bytes C3 A9 and gives
// "%C3%A9".
std::string EmailHandler::MyEscapeUrl(std::string_view text) {
  std::string out;
  // The unsigned type keeps bytes from 0x80 up positive; as a negative int, C3 would be formatted
  // as FFFFFFC3.
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                 c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      // Room for "%", two digits and the closing zero.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string EmailHandler::ComposeMailto(const std::string& userMessage) {
  std::string body = userMessage;
  for (int i = 0; i < 11; ++i) body += "\r\n";
  body += SystemInformation::GetSystemInfo();
  return "mailto:" + AppSettings::Current().supportMail + "?subject=" + MyEscapeUrl("FeedBack - Pomble Games") +
         "&body=" + MyEscapeUrl(body);
}

void EmailHandler::SendEmail(const std::string& userMessage) {
  // No address set: a mail to nobody would only open an empty composer.
  if (AppSettings::Current().supportMail.empty()) {
    engine::log::Warning("Feedback mail: no support address is set, nothing opened");
    return;
  }
  engine::sdk::UrlOpener().OpenURL(ComposeMailto(userMessage));
}

}  // namespace game::Brightnook::FeedBack
