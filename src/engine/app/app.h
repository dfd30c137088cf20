#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/app/options.h"
#include "engine/core/vec2.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace fw::engine {

class Renderer;
class RenderComponent;

/// The program: a backend (window, offscreen or none), the services opened at start (log,
/// preference store, audio, fonts) and the frame loop.
///
/// Frame: poll events → the main-thread queue → route pointers to the UI → fixed steps (the accumulator grows by the
/// frame time × timeScale; at most 4 steps of fixedDeltaTime per frame, each: FixedUpdate,
/// physics step, physics-step routines) → Update → frame and seconds routines → tweens →
/// LateUpdate → render (only when needed) → destruction → scene loads.
class App {
public:
    enum class Backend { Window, Offscreen, None };

    /// The longest frame the loop accepts; a hitch longer than this is cut, not caught up.
    static constexpr float kMaxFrameTime = 0.1f;
    static constexpr int kMaxStepsPerFrame = 4;
    /// The UI's layout size in pixels, scaled to the window.
    static constexpr int kLayoutWidth = 1920;
    static constexpr int kLayoutHeight = 1080;

    explicit App(AppOptions options, Backend backend);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Opens the backend and the services. False when the window cannot be made.
    bool Init();
    /// Runs frames until the window closes or --frames is reached. Returns the exit code: 1 when
    /// the screenshot could not be written, else the one set with SetExitCode (0 by default).
    int Run();
    /// One frame of `realDt` real seconds (headless runs and tests step with 1/60).
    /// `render` draws it (the window draws every frame; offscreen only when asked).
    void Frame(float realDt, bool render);
    /// Draws the current state and writes it as PNG. False when it could not be written.
    bool SaveScreenshot(const std::string& path);
    void Quit() { quit_ = true; }
    /// The status the program ends with, for a run that finished but did not do what it was
    /// asked (a headless replay whose fight went otherwise than recorded). The last call wins.
    void SetExitCode(int code) { exitCode_ = code; }
    int ExitCode() const { return exitCode_; }

    const AppOptions& Options() const { return options_; }
    Backend GetBackend() const { return backend_; }
    /// Drawable size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The running app's drawable size in pixels (the window's, or the offscreen surface's),
    /// or 1280 × 720 when there is no app or it has no size yet: the output that pointer
    /// positions and camera views outside drawing refer to.
    static Vec2 OutputSize();
    /// Pins the size OutputSize reports, and that pointer positions reach the UI in, to `size`
    /// whatever the window's: a replay plays in the size it was recorded at, so aims, spawn
    /// points and button presses land where they did. Drawing still fills the real window.
    void SetViewSize(Vec2 size);
    /// Back to the window's own size.
    void ClearViewSize();
    bool ViewSizePinned() const { return viewPinned_; }
    /// While held, the window going away or coming back still stops and starts the frames but
    /// is not told to the game (ApplicationEvents): a replay tells the recorded ones instead.
    void HoldFocusEvents(bool held) { focusHeld_ = held; }
    /// Game seconds waiting in the accumulator for the next physics step. A recorded match keeps
    /// it from its start and its replay puts it back, so their steps fall in the same frames.
    double StepAccumulator() const { return accumulator_; }
    void SetStepAccumulator(double seconds) { accumulator_ = seconds; }
    /// True while the window is minimised or unfocused: frames then only draw (nothing moves),
    /// and ApplicationEvents::OnApplicationPause told the game.
    bool Paused() const { return paused_; }
    Renderer* GetRenderer() { return renderer_.get(); }
    SDL_Window* Window() { return window_; }

    /// The running app (null before Init and after the end).
    static App* instance;

private:
    void PollEvents();
    void HandleWindowEvent(const SDL_Event& e);
    void StepFixed(float frameDt);
    void Render();
    /// A pass of the loop that runs no frame: the window's events are read and the picture
    /// drawn again (see FrameHooks::framesPerPass).
    void DrawOnly(bool present);
    Vec2 InputSize() const;
    void ToggleFullscreen();
    void UpdateSize();

    AppOptions options_;
    Backend backend_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::vector<RenderComponent*> drawList_;
    int width_ = 0, height_ = 0;
    Vec2 viewSize_{};
    bool viewPinned_ = false;
    bool focusHeld_ = false;
    double accumulator_ = 0.0;
    bool quit_ = false;
    int exitCode_ = 0;
    bool paused_ = false;
    bool sdlStarted_ = false;
};

/// Picks the data folder (--data-dir, else the platform's folder), creates it, and points
/// Paths and the log at it. Returns the folder, or "" when none could be made.
std::string SetUpDataFolder(const AppOptions& options);

}  // namespace fw::engine
