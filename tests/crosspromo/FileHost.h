#pragma once
// A file host on 127.0.0.1 for the catalogue tests: each path serves a set reply, which may
// come late (held until the host goes away), be cut off half-way, or be an error status.
#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"

namespace crosspromo_test {

struct Reply {
  std::string body;
  int status = 200;
  bool hold = false;  // no answer until the host stops
  bool cut = false;   // promises the whole body, sends half and hangs up
};

class FileHost {
 public:
  FileHost() {
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      Reply r;
      {
        std::lock_guard l(mu_);
        ++hits_[req.path];
        auto it = files_.find(req.path);
        if (it == files_.end()) {
          res.status = 404;
          return;
        }
        r = it->second;
      }
      if (r.hold) {
        std::unique_lock l(mu_);
        cv_.wait(l, [this] { return stopping_; });
        return;
      }
      res.status = r.status;
      if (r.cut) {
        auto body = std::make_shared<std::string>(r.body);
        res.set_content_provider(body->size(), "application/octet-stream",
                                 [body](size_t, size_t, httplib::DataSink& sink) {
                                   sink.write(body->data(), body->size() / 2);
                                   return false;
                                 });
        return;
      }
      res.set_content(r.body, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~FileHost() { Stop(); }
  void Stop() {
    {
      std::lock_guard l(mu_);
      if (stopping_) return;
      stopping_ = true;
    }
    cv_.notify_all();
    server_.stop();
    thread_.join();
  }
  void Set(const std::string& path, Reply reply) {
    std::lock_guard l(mu_);
    files_[Key(path)] = std::move(reply);
  }
  void Serve(const std::string& path, std::string body) { Set(path, Reply{std::move(body)}); }
  int Hits(const std::string& path) {
    std::lock_guard l(mu_);
    return hits_[Key(path)];
  }
  int AllHits() {
    std::lock_guard l(mu_);
    int n = 0;
    for (auto& [p, c] : hits_) n += c;
    return n;
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  // The path as the server sees it: "%20" arrives as a space.
  static std::string Key(const std::string& path) {
    std::string key = "/" + path;
    for (size_t at; (at = key.find("%20")) != std::string::npos;) key.replace(at, 3, " ");
    return key;
  }
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool stopping_ = false;
  std::map<std::string, Reply> files_;
  std::map<std::string, int> hits_;
};

// A PNG of w x h pixels in one colour.
inline std::string Png(int w, int h, engine::Color c = {0.9f, 0.4f, 0.3f, 1}) {
  engine::Texture2D t(w, h);
  t.Fill(c);
  auto bytes = t.EncodeToPNG();
  return std::string(bytes.begin(), bytes.end());
}

// The size of the PNG at `path`, {0, 0} when it is missing or no picture.
inline std::pair<int, int> PngSize(const std::filesystem::path& path) {
  auto bytes = engine::files::ReadBytes(path.string());
  engine::Texture2D t(1, 1);
  if (!bytes || !t.LoadImage(*bytes)) return {0, 0};
  return {t.width(), t.height()};
}

// The data folder of one launch kept for the next: copied out before its harness goes, copied
// into the next harness's data folder before anything reads it.
class DataFolder {
 public:
  DataFolder() : dir_(engine::test::MakeTempDir("crosspromo-data")) {}
  ~DataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void Keep(const std::filesystem::path& from) {
    std::filesystem::remove_all(dir_);
    Copy(from, dir_);
  }
  void Restore(const std::filesystem::path& to) const { Copy(dir_, to); }

 private:
  static void Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::path dir_;
};

}  // namespace crosspromo_test
