#pragma once
// Paths, app-wide settings and the pause / focus / quit messages.
#include <string>

namespace engine::Application {
// $XDG_DATA_HOME/<app> (else ~/.local/share/<app>) unless overridden.
std::string persistentDataPath();
void SetPersistentDataPath(std::string path);
// The packaged data folder ("assets/").
std::string assetsPath();
void SetAssetsPath(std::string path);
std::string streamingAssetsPath();
std::string productName();
std::string version();
std::string identifier();

int targetFrameRate();
void set_targetFrameRate(int fps);

// How eagerly background loads run (kept for the platform; loads here are already async).
enum class ThreadPriority { Low, BelowNormal, Normal, High };
ThreadPriority backgroundLoadingPriority();
void set_backgroundLoadingPriority(ThreadPriority p);

// Seconds of inactivity before the screen may sleep; NeverSleep keeps it on (the platform
// layer turns the screen saver off).
inline constexpr int NeverSleep = -1;
int sleepTimeout();
void set_sleepTimeout(int seconds);

// Asks the main loop to stop at the end of the frame.
void Quit();
bool quitRequested();
bool isFocused();
bool isPaused();

// The platform layer calls these; every active component hears about it.
void SendPause(bool paused);
void SendFocus(bool focused);
void SendQuit();
}  // namespace engine::Application
