// WindowedRunner: the windowed main loop. Each pass: SDL events -> the engine's input (pointer
// in reference pixels, held too while a movement key is; joystick axes from the floating
// joystick or the keys) -> one engine frame of the real elapsed time -> sounds of the frame ->
// the scene and the HUD -> swap.
// Window focus loss and the app's background/foreground events pause and resume the game
// (WindowInput).
// The simulated ads' overlay is drawn over everything and takes every press while it shows.
// Depends on: SDL2, platform/scene (Engine, Scene, Camera), platform/ads (through Engine), render/.
#include "app/WindowedRunner.h"

#include <chrono>
#include <optional>
#include <string_view>

#include <SDL.h>

#include "app/WindowInput.h"
#include "platform/Log.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"
#include "render/AdOverlay.h"
#include "render/AudioOutput.h"
#include "render/Batcher.h"
#include "render/FrameStats.h"
#include "render/HudHitAreas.h"
#include "render/HudLayout.h"
#include "render/HudRenderer.h"
#include "render/MotionTracker.h"
#include "render/ParticleBursts.h"
#include "render/SceneRenderer.h"
#include "render/Screenshot.h"
#include "render/SoundBank.h"
#include "render/SoundCues.h"
#include "render/Window.h"

namespace depot {

namespace {

constexpr double kMaxFrameSeconds = 0.25;               // a longer stall is taken as this much
constexpr double kScreenshotFrameSeconds = 1.0 / 60.0;  // screenshots step evenly
constexpr double kNoticeSeconds = 6.0;
constexpr std::string_view kMutedKey = "soundMuted";

// The state of one windowed run.
class WindowedLoop {
  public:
    WindowedLoop(Engine& engine, const WindowOptions& options, Window& window,
                 SceneRenderer& renderer, HudRenderer& hud, AudioOutput* audio)
        : engine_(engine),
          options_(options),
          window_(window),
          renderer_(renderer),
          hud_(hud),
          audio_(audio),
          sounds_(audio ? audio->sampleRate() : SoundBank::kSampleRate),
          input_(engine, hits_),
          muted_(engine.store().GetInt(kMutedKey, 0) != 0) {
        if (audio_) {
            audio_->SetMuted(muted_);
        }
    }

    int Run();

  private:
    void HandleEvent(const SDL_Event& event);
    void ToggleMute();
    void PlaySounds();
    int Draw();

    HudLayout layout() const { return HudLayout(window_.size()); }

    Engine& engine_;
    const WindowOptions& options_;
    Window& window_;
    SceneRenderer& renderer_;
    HudRenderer& hud_;
    AudioOutput* audio_;  // null when there is no sound device
    SoundBank sounds_;
    SoundCues cues_;
    Batcher batcher_;
    MotionTracker motion_;
    ParticleBursts bursts_;
    HudHitAreas hits_;
    WindowInput input_;
    FrameStats stats_;
    bool running_ = true;
    bool muted_;
    std::optional<std::string> notice_;
    double noticeSeconds_ = kNoticeSeconds;
};

int WindowedLoop::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const int screenshotFrame = std::max(options_.frames, 1);
    for (int frame = 1; running_; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            HandleEvent(event);
        }
        if (!running_) {
            break;
        }
        input_.FeedAxes();
        const auto now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        const double step =
            options_.screenshot ? kScreenshotFrameSeconds : std::min(elapsed, kMaxFrameSeconds);
        if (!engine_.RunFrame(step)) {
            Log::Error("The next scene could not be opened; the program ends");
            engine_.Quit();
            return 2;
        }
        if (auto notice = engine_.store().TakeNotice()) {  // at start, or a write that failed
            notice_ = std::move(notice);
            noticeSeconds_ = kNoticeSeconds;
        }
        if (muted_ && !engine_.store().HasKey(kMutedKey)) {
            engine_.store().SetInt(kMutedKey, 1);  // the choice outlives a cleared store
        }
        PlaySounds();
        noticeSeconds_ -= elapsed;
        const int drawCalls = Draw();
        if (options_.stats) {
            if (auto line = stats_.Add(elapsed, drawCalls)) {
                Log::Info("{}", *line);
            }
        }
        if (options_.screenshot && frame == screenshotFrame) {
            const bool saved = Screenshot::Save(*options_.screenshot, window_.drawableSize());
            engine_.Quit();
            return saved ? 0 : 1;
        }
        window_.Swap();
        if (!options_.screenshot && options_.frames > 0 && frame >= options_.frames) {
            break;
        }
    }
    engine_.Quit();
    return 0;
}

void WindowedLoop::HandleEvent(const SDL_Event& event) {
    switch (input_.Handle(event, window_.size())) {
        case WindowInput::Request::quit:
            running_ = false;
            break;
        case WindowInput::Request::toggleMute:
            ToggleMute();
            break;
        case WindowInput::Request::none:
            break;
    }
}

void WindowedLoop::ToggleMute() {
    muted_ = !muted_;
    engine_.store().SetInt(kMutedKey, muted_ ? 1 : 0);
    if (audio_) {
        audio_->SetMuted(muted_);
    }
}

void WindowedLoop::PlaySounds() {
    const Scene* scene = engine_.activeScene();
    if (!scene) {
        return;
    }
    for (const std::string& clip : cues_.Poll(*scene)) {
        if (audio_) {
            audio_->Play(sounds_.Find(clip));
        }
    }
}

int WindowedLoop::Draw() {
    const glm::ivec2 pixels = window_.drawableSize();
    const HudLayout hudLayout = layout();
    hud_.BeginFrame();
    hits_.BeginFrame();
    int drawCalls = 0;
    const Scene* scene = engine_.activeScene();
    const Camera* camera = scene ? Camera::Main(*scene) : nullptr;
    if (scene && camera && pixels.x > 0 && pixels.y > 0) {
        batcher_.Collect(*scene, motion_, scene->time());
        bursts_.Poll(*scene, scene->time());
        bursts_.AddTo(batcher_, scene->time());
        const float aspect = static_cast<float>(pixels.x) / static_cast<float>(pixels.y);
        drawCalls += renderer_.Draw(batcher_, camera->View(), camera->Projection(aspect), pixels);
    } else {
        renderer_.Clear(pixels);
    }
    if (scene) {
        hud_.DrawScene(*scene, hudLayout, hits_);
    }
    hud_.DrawJoystick(input_.joystick(), hudLayout);
    hud_.DrawMuteToggle(muted_, hudLayout, hits_, [this] { ToggleMute(); });
    if (notice_ && noticeSeconds_ > 0.0) {
        hud_.DrawNotice(*notice_, hudLayout);
    }
    AdOverlay::Draw(SimulatedAdServices::Of(engine_.ads()), hud_, hudLayout, hits_);
    return drawCalls + hud_.EndFrame();
}

}  // namespace

int RunWindowed(Engine& engine, const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::unique_ptr<Window> window = Window::Open("Parcel Depot", options.width, options.height);
    if (!window) {
        return 1;
    }
    std::unique_ptr<SceneRenderer> renderer = SceneRenderer::Create(window->desktopGl());
    std::unique_ptr<HudRenderer> hud = renderer ? HudRenderer::Create(*window) : nullptr;
    if (!renderer || !hud) {
        return 1;
    }
    std::unique_ptr<AudioOutput> audio = AudioOutput::Open();
    WindowedLoop loop(engine, options, *window, *renderer, *hud, audio.get());
    return loop.Run();
}

}  // namespace depot
