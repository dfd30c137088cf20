/*
 * Starts SDL and the engine's parts, drives the game loop and takes everything down again. Init
 * builds a window, an offscreen surface or no renderer at all, depending on the backend, and must
 * succeed before Run. Run measures or fixes the frame time and calls Frame, which polls events,
 * steps physics, updates the world, draws, and clears the frame's input. The output size, the
 * pause flag and the accumulated physics time are shared between these steps. A lost focus sets
 * the pause flag, after which Frame only draws and Run waits for events.
 */
#include "engine/app/app.h"

#include <algorithm>
#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/mixer.h"
#include "engine/core/application_events.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/paths.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/gamepads.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/font.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/ui/ui_input.h"

namespace fw::engine {

// Null before Init and after the destructor, so static callers must allow for that, as OutputSize
// does.
App* App::instance = nullptr;

// A pinned view size wins, then the real output size, then 1280 by 720 while neither is known, so
// callers never get a zero size to divide by.
Vec2 App::OutputSize() {
    if (instance && instance->viewPinned_) return instance->viewSize_;
    if (instance && instance->width_ > 0 && instance->height_ > 0)
        return {static_cast<float>(instance->width_), static_cast<float>(instance->height_)};
    return {1280.0f, 720.0f};
}

namespace {
// Sound stops with the game while the window is away.
void PauseSound(bool pause) {
    if (Mixer::IsSilent()) return;
    if (pause) {
        // Channel -1 stands for all channels in SDL_mixer; music is played apart from them and
        // needs its own call.
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}
}  // namespace

void App::SetViewSize(Vec2 size) {
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes. A
    // refused size leaves an earlier pin in force.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
    viewSize_ = size;
    viewPinned_ = true;
}

void App::ClearViewSize() { viewPinned_ = false; }

// Unlike OutputSize there is no fallback, so the result is zero by zero until a size is known.
Vec2 App::InputSize() const {
    if (viewPinned_) return viewSize_;
    return {static_cast<float>(width_), static_cast<float>(height_)};
}

App::App(AppOptions options, Backend backend) : options_(std::move(options)), backend_(backend) {}

App::~App() {
    // Work other threads still hand over is dropped from here on; nothing runs it any more.
    MainThreadQueue::Close();
    // The world's objects go while the renderer still exists. After that, each thing is released
    // before what it draws on: the Renderer wrapper, the SDL renderer, then the surface and
    // window. The null tests matter because Init may have stopped halfway.
    World::Clear();
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    Mixer::Close();
    Font::Shutdown();
    Gamepads::Reset();  // the controllers close while SDL still runs
    if (sdlStarted_) SDL_Quit();
    // Another App may have been initialised since and taken the pointer, so only this one's own
    // entry is cleared.
    if (instance == this) instance = nullptr;
}

// On failure returns false and leaves whatever was already created to the destructor.
bool App::Init() {
    instance = this;
    MainThreadQueue::Open();
    Uint32 subsystems = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    // Controllers come with the window: a headless run reads none.
    if (backend_ == Backend::Window) subsystems |= SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(subsystems) != 0) {
        Log::Error(std::string("SDL_Init failed: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    // SDL reads this hint when a texture is created, so it must be set before any texture is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    if (backend_ == Backend::Window) {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow("Fletch War", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                                   options_.height, flags);
        if (!window_) {
            Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
            return false;
        }
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdlRenderer_) {
            Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
            // The software fallback does not ask for vsync; the delay at the end of each pass in
            // Run then keeps the frame rate down.
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!sdlRenderer_) {
            Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
            return false;
        }
    } else if (backend_ == Backend::Offscreen) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_ARGB8888);
        // When the surface cannot be made, the renderer pointer stays null, so the single test
        // below covers both failures.
        if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!sdlRenderer_) {
            Log::Error(std::string("Cannot create the offscreen renderer: ") + SDL_GetError());
            return false;
        }
    }
    if (sdlRenderer_) {
        SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
        renderer_ = std::make_unique<Renderer>(sdlRenderer_);
    }
    UpdateSize();

    Mixer::Open(options_.mute || options_.headless);
    InstallPhysics();
    InstallUI();
    return true;
}

// The renderer reports pixels, which on a HiDPI display outnumber the window's points. Without a
// renderer, the size asked for in the options stands in.
void App::UpdateSize() {
    if (sdlRenderer_) {
        SDL_GetRendererOutputSize(sdlRenderer_, &width_, &height_);
    } else {
        width_ = options_.width;
        height_ = options_.height;
    }
}

void App::ToggleFullscreen() {
    if (!window_) return;
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Refreshed at once, because mouse events later in the same poll are scaled with width_ and
    // height_.
    UpdateSize();
}

void App::HandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // Minimising a window can raise both events, and the flag makes the second one do
            // nothing. focusHeld_ withholds only the notice to the game; the sound and the paused
            // state still change.
            if (!paused_) {
                PauseSound(true);
                paused_ = true;
                if (!focusHeld_) ApplicationEvents::OnApplicationPause.Invoke(true);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            if (paused_) {
                PauseSound(false);
                paused_ = false;
                if (!focusHeld_) ApplicationEvents::OnApplicationPause.Invoke(false);
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateSize();
            break;
        default:
            break;
    }
}

void App::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(e);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) ToggleFullscreen();
                break;
            default:
                break;
        }
        // Mouse positions come in window points; a HiDPI window draws more pixels than that.
        if (window_ && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION)) {
            // A window of 1280 by 720 points drawn at 2560 by 1440 pixels gives a scale of 2, so a
            // click at x 100 is passed on as 200. The zero test avoids dividing by an empty window
            // size.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            if (ww > 0 && wh > 0 && (ww != width_ || wh != height_)) {
                float sx = static_cast<float>(width_) / static_cast<float>(ww);
                float sy = static_cast<float>(height_) / static_cast<float>(wh);
                if (e.type == SDL_MOUSEMOTION) {
                    e.motion.x = static_cast<Sint32>(static_cast<float>(e.motion.x) * sx);
                    e.motion.y = static_cast<Sint32>(static_cast<float>(e.motion.y) * sy);
                } else {
                    e.button.x = static_cast<Sint32>(static_cast<float>(e.button.x) * sx);
                    e.button.y = static_cast<Sint32>(static_cast<float>(e.button.y) * sy);
                }
            }
        }
        // Every event is passed on, even those handled above, and only after the scaling, so
        // positions match the output size given with them.
        Input::HandleEvent(e, width_, height_);
    }
}

// Time is saved up and spent in steps of equal length. With a step of 0.02 s, a frame of 0.05 s
// runs two steps and keeps about 0.01 s for the next frame. A time scale of 0 adds nothing, so
// physics stands still.
void App::StepFixed(float frameDt) {
    accumulator_ += static_cast<double>(frameDt) * Time::timeScale;
    int steps = 0;
    while (accumulator_ >= Time::fixedDeltaTime && steps < kMaxStepsPerFrame) {
        // Components act first, then the simulation moves, and routines waiting for a step resume
        // last, when the step is finished and counted.
        World::FixedUpdate();
        if (FrameHooks::physicsStep) FrameHooks::physicsStep(Time::fixedDeltaTime);
        ++Time::physicsStepCount;
        RoutineScheduler::OnPhysicsStep();
        accumulator_ -= Time::fixedDeltaTime;
        ++steps;
    }
    // A long frame is dropped rather than caught up later: no spiral of death.
    if (steps == kMaxStepsPerFrame && accumulator_ >= Time::fixedDeltaTime) accumulator_ = 0.0;
}

void App::Frame(float realDt, bool render) {
    // This frame's input: what was injected since the last frame, then the window's events.
    if (sdlStarted_) PollEvents();
    if (paused_) {
        // Nothing moves while the window is away, but it is still drawn, so a pause notice shows.
        if (render && renderer_) {
            Render();
            if (window_) SDL_RenderPresent(sdlRenderer_);
        }
        // Input that arrived while away is discarded each frame, so it does not pile up and act
        // all at once on return.
        Input::BeginFrame();
        return;
    }

    float dt = std::clamp(realDt, 0.0f, kMaxFrameTime);
    // The hook may return any time, so its result is clamped again.
    if (FrameHooks::frameTime) dt = std::clamp(FrameHooks::frameTime(dt), 0.0f, kMaxFrameTime);
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime += dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;

    // What other threads handed over since the last frame, before anything of this frame runs.
    MainThreadQueue::RunPending();
    if (FrameHooks::routeInput) FrameHooks::routeInput(InputSize());
    // Takes the unscaled time, because StepFixed applies the time scale itself; passing deltaTime
    // would apply it twice.
    StepFixed(dt);
    World::Update();
    RoutineScheduler::OnFrame();
    if (FrameHooks::animate) FrameHooks::animate(Time::deltaTime, Time::unscaledDeltaTime);
    World::LateUpdate();
    if (render && renderer_) {
        Render();
        if (window_) SDL_RenderPresent(sdlRenderer_);
    }
    World::EndFrame();
    // Scene changes come after the updates and the drawing, so no frame is split between two
    // scenes.
    SceneManager::Tick();
    // The per-frame pointer and key lists start afresh for the next frame.
    Input::BeginFrame();
}

void App::DrawOnly(bool present) {
    // The frame's input stays queued for the next frame that runs: nothing is lost.
    if (sdlStarted_) PollEvents();
    // Events are polled before this test, so quitting and focus changes still work while no frames
    // run.
    if (paused_ || !present || !renderer_) return;
    Render();
    if (window_) SDL_RenderPresent(sdlRenderer_);
}

void App::Render() {
    if (FrameHooks::beforeRender) FrameHooks::beforeRender();
    // Read again on every draw, so the size is current even if no resize event was handled.
    // Nothing is presented here: callers present, or read the pixels back.
    UpdateSize();
    renderer_->ResetTransform();
    renderer_->Clear(Color{0.08f, 0.09f, 0.12f, 1.0f});
    RenderComponent::Collect(drawList_);
    for (RenderComponent* c : drawList_) {
        // Each component starts from a clean transform, so one that leaves its own set cannot
        // shift the next.
        renderer_->ResetTransform();
        c->Render(*renderer_);
    }
    renderer_->ResetTransform();
    if (FrameHooks::afterRender) FrameHooks::afterRender();
}

bool App::SaveScreenshot(const std::string& path) {
    if (!renderer_) {
        Log::Error("Screenshot " + path + " not written: there is no renderer");
        return false;
    }
    // Draws afresh without presenting, since SDL treats the back buffer's contents as lost after a
    // present.
    Render();
    return ::fw::engine::SaveScreenshot(sdlRenderer_, path);
}

int App::Run() {
    const bool windowed = backend_ == Backend::Window;
    // Without a window each frame lasts exactly 1/60 s, so a run does not depend on the machine's
    // speed.
    const float fixedFrame = 1.0f / 60.0f;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    int frame = 0;
    bool wroteShot = false;
    // A negative frame count runs until quit, and 0 runs no pass at all.
    while (!quit_ && (options_.frames < 0 || frame < options_.frames)) {
        float dt = fixedFrame;
        if (windowed) {
            Uint64 now = SDL_GetPerformanceCounter();
            dt = static_cast<float>(static_cast<double>(now - last) / freq);
            last = now;
            if (paused_) {
                // With a null pointer SDL leaves the event in the queue for PollEvents. The wait
                // of up to 100 ms keeps a paused game from spinning.
                SDL_WaitEventTimeout(nullptr, 100);
                dt = 0.0f;
            }
        }
        const bool lastFrame = options_.frames > 0 && frame + 1 == options_.frames;
        if (lastFrame && !options_.screenshot.empty()) {
            // Step the frame without drawing; the shot draws the final state itself.
            Frame(dt, false);
            wroteShot = true;
            if (!SaveScreenshot(options_.screenshot)) return 1;
        } else {
            const int frames = FrameHooks::framesPerPass ? FrameHooks::framesPerPass() : 1;
            if (frames <= 0) DrawOnly(windowed);
            // Every frame of a fast pass runs; only the last is drawn.
            for (int i = 0; i < frames; ++i) Frame(dt, windowed && i + 1 == frames);
        }
        // Counts passes, not game frames: a pass that runs four frames adds one.
        ++frame;
        if (windowed && !paused_) {
            // Without vsync the loop would spin; keep to the target rate.
            Uint64 spent = SDL_GetPerformanceCounter() - last;
            // At a target of 60 the budget is about 16.7 ms, so a pass that took 10 ms sleeps for
            // 6, the fraction being cut off. The lower bound of 1 prevents a division by zero.
            double budget = 1.0 / std::max(Time::targetFrameRate, 1);
            double used = static_cast<double>(spent) / freq;
            if (used < budget) SDL_Delay(static_cast<Uint32>((budget - used) * 1000.0));
        }
    }
    // Reached when the run had no set last frame or was quit before it; the final state is then
    // captured here.
    if (!options_.screenshot.empty() && !wroteShot) {
        if (!SaveScreenshot(options_.screenshot)) return 1;
    }
    Prefs::Save();
    return exitCode_;
}

// Returns the folder in use, or an empty string when it cannot be had, in which case the paths and
// the log file stay unchanged.
std::string SetUpDataFolder(const AppOptions& options) {
    namespace fs = std::filesystem;
    std::string dir = options.dataDir;
    if (dir.empty()) {
        if (char* pref = SDL_GetPrefPath("", "fletchwar")) {
            dir = pref;
            // The string from SDL_GetPrefPath belongs to the caller and is freed once copied. If
            // SDL offers no folder, the current directory is used.
            SDL_free(pref);
        } else {
            dir.assign(1, '.');  // not = ".": g++ 12 -Wrestrict false positive
        }
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The folder's existence decides, not the result of create_directories, which is also false
    // when the folder was already there.
    if (!fs::is_directory(dir, ec)) {
        std::string message = "Cannot create the data folder ";  // appended in steps: g++ 12 -Wrestrict
        message += dir;
        Log::Error(message);
        return "";
    }
    Paths::SetDataDir(dir);
    Log::SetFile(Paths::Data("fletchwar.log"));
    return dir;
}

}  // namespace fw::engine
