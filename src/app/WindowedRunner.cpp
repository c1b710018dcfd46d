// WindowedRunner: the windowed main loop. Each pass: SDL events -> the engine's input (pointer
// in reference pixels, held too while a movement key is; joystick axes from the floating
// joystick or the keys) -> one engine frame of the real elapsed time (of a fixed time while
// recording, so that a headless run can replay the play, with the frames paced to the clock) ->
// sounds of the frame -> the scene and
// the HUD -> swap. A recorder hears every event and frame.
// Window focus loss and the app's background/foreground events pause and resume the game
// (WindowInput).
// The simulated ads' overlay is drawn over everything and takes every press while it shows.
// Depends on: SDL2, platform/scene (Engine, Scene, Camera), platform/ads (through Engine), render/,
// game/core/SaveKeys (the sound choice).
#include "app/WindowedRunner.h"

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <SDL.h>

#include "app/CommandLine.h"
#include "app/FramePacer.h"
#include "app/WindowHost.h"
#include "app/WindowInput.h"
#include "game/core/SaveKeys.h"
#include "platform/Log.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"
#include "render/AdOverlay.h"
#include "render/AudioOutput.h"
#include "render/Batcher.h"
#include "render/CameraFit.h"
#include "render/EventFeedback.h"
#include "render/FrameStats.h"
#include "render/HudHitAreas.h"
#include "render/HudLayout.h"
#include "render/HudRenderer.h"
#include "render/MoneyTexts.h"
#include "render/MotionTracker.h"
#include "render/ParticleBursts.h"
#include "render/SceneRenderer.h"
#include "render/Screenshot.h"
#include "render/SoundBank.h"
#include "render/SoundCues.h"
#include "render/Window.h"
#include "render/WorldLabels.h"

namespace depot {

namespace {

constexpr double kMaxFrameSeconds = 0.25;               // a longer stall is taken as this much
constexpr double kScreenshotFrameSeconds = 1.0 / 60.0;  // screenshots step evenly
constexpr double kNoticeSeconds = 6.0;

// The state of one windowed run.
class WindowedLoop {
  public:
    WindowedLoop(Engine& engine, const WindowOptions& options, Window& window,
                 SceneRenderer& renderer, HudRenderer& hud, PlayRecorder* recorder)
        : engine_(engine),
          host_(engine),
          options_(options),
          recorder_(recorder),
          window_(window),
          renderer_(renderer),
          hud_(hud),
          input_(engine, hits_),
          muted_(engine.store().GetInt(keys::kSoundMuted, 0) != 0),
          musicMuted_(engine.store().GetInt(keys::kMusicMuted, 0) != 0) {
        if (recorder_) {
            hits_.SetClickListener(
                [this](const std::string& path) { recorder_->Tap(engine_, path); });
        }
    }

    // One pass of the loop; the program's exit status once the play is over.
    std::optional<int> Frame();

  private:
    using Clock = std::chrono::steady_clock;

    // Opening a sound device can take a tenth of a second, so it waits until the first frame
    // is on screen.
    void OpenAudio();
    void HandleEvent(const SDL_Event& event);
    void ShowNotice(std::string notice);
    void ToggleMute();
    void FollowSoundChoices();
    void PlaySounds();
    int Draw();

    HudLayout layout() const { return HudLayout(window_.size()); }

    Engine& engine_;
    WindowHost host_;
    const WindowOptions& options_;
    PlayRecorder* recorder_;  // null when not recording
    Window& window_;
    SceneRenderer& renderer_;
    HudRenderer& hud_;
    std::unique_ptr<AudioOutput> audio_;  // null before the first frame and without a device
    std::optional<SoundBank> sounds_;     // made at the device's rate
    SoundCues cues_;
    Batcher batcher_;
    MotionTracker motion_;
    ParticleBursts bursts_;
    WorldLabels labels_;
    MoneyTexts money_;
    double frameSeconds_ = 0.0;  // of the frame being drawn
    CameraFit cameraFit_;
    EventFeedback feedback_;
    HudHitAreas hits_;
    WindowInput input_;
    FrameStats stats_;
    bool running_ = true;
    bool muted_;
    bool musicMuted_;
    std::optional<std::string> notice_;
    double noticeSeconds_ = kNoticeSeconds;
    Clock::time_point last_ = Clock::now();
    FramePacer pacer_{PlayRecorder::kFrameSeconds};  // used while recording
    int frame_ = 0;
};

// Everything one windowed play owns, kept together so that a browser's animation loop, which
// runs the frames after RunWindowed has returned, finds it alive.
struct WindowedPlay {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PlayRecorder> recorder;  // null when not recording
    WindowOptions options;
    std::unique_ptr<Window> window;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<HudRenderer> hud;
    std::unique_ptr<WindowedLoop> loop;
    int status = 0;
};

std::optional<int> WindowedLoop::Frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
        if (recorder_) {
            recorder_->AfterInput(engine_);
        }
    }
    if (!running_) {
        return 0;
    }
    ++frame_;
    input_.FeedAxes();
    if (recorder_) {
        recorder_->AfterInput(engine_);
        const double wallSeconds =
            std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        std::this_thread::sleep_for(
            std::chrono::duration<double>(pacer_.SecondsToWait(wallSeconds)));
    }
    const auto now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    const double step = options_.screenshot ? kScreenshotFrameSeconds
                        : recorder_         ? PlayRecorder::kFrameSeconds
                                            : std::min(elapsed, kMaxFrameSeconds);
    frameSeconds_ = step;
    if (!engine_.RunFrame(step)) {
        Log::Error("The next scene could not be opened; the program ends");
        return 2;
    }
    if (recorder_) {
        recorder_->AfterFrame(engine_);
    }
    host_.AfterFrame();
    if (auto notice = engine_.store().TakeNotice()) {  // at start, or a write that failed
        ShowNotice(std::move(*notice));
    }
    if (auto notice = host_.TakeNotice()) {
        ShowNotice(std::move(*notice));
    }
    FollowSoundChoices();
    PlaySounds();
    noticeSeconds_ -= elapsed;
    const int drawCalls = Draw();
    if (options_.stats) {
        if (auto line = stats_.Add(elapsed, drawCalls)) {
            Log::Info("{}", *line);
        }
    }
    if (options_.screenshot && frame_ == std::max(options_.frames, 1)) {
        return Screenshot::Save(*options_.screenshot, window_.drawableSize()) ? 0 : 1;
    }
    window_.Swap();
    if (!options_.screenshot && options_.frames > 0 && frame_ >= options_.frames) {
        return 0;
    }
    if (frame_ == 1) {
        OpenAudio();
        last_ = Clock::now();  // the game does not jump ahead by the time the device took
    }
    return std::nullopt;
}

void WindowedLoop::OpenAudio() {
    audio_ = AudioOutput::Open();
    if (audio_) {
        sounds_.emplace(audio_->sampleRate());
        audio_->SetMuted(muted_);
        audio_->SetMusic(sounds_->music());
        audio_->SetMusicOn(!musicMuted_);
    }
}

void WindowedLoop::ShowNotice(std::string notice) {
    notice_ = std::move(notice);
    noticeSeconds_ = kNoticeSeconds;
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
    engine_.store().SetInt(keys::kSoundMuted, muted_ ? 0 : 1);
    FollowSoundChoices();
}

// The settings panel writes the choices into the store; a cleared store (the next level) keeps
// them, written back from what the window last heard.
void WindowedLoop::FollowSoundChoices() {
    Store& store = engine_.store();
    for (auto [key, off] :
         {std::pair{keys::kSoundMuted, &muted_}, {keys::kMusicMuted, &musicMuted_}}) {
        if (store.HasKey(key)) {
            *off = store.GetInt(key, 0) != 0;
        } else if (*off) {
            store.SetInt(key, 1);
        }
    }
    if (audio_) {
        audio_->SetMuted(muted_);
        audio_->SetMusicOn(!musicMuted_);
    }
}

void WindowedLoop::PlaySounds() {
    const Scene* scene = engine_.activeScene();
    if (!scene) {
        return;
    }
    for (const std::string& clip : cues_.Poll(*scene)) {
        if (audio_) {
            audio_->Play(sounds_->Find(clip));
        }
    }
}

int WindowedLoop::Draw() {
    const glm::ivec2 pixels = window_.drawableSize();
    HudLayout hudLayout = layout();
    hud_.BeginFrame();
    hits_.BeginFrame();
    int drawCalls = 0;
    Scene* scene = engine_.activeScene();
    const Camera* camera = scene ? Camera::Main(*scene) : nullptr;
    const bool drawn = scene && camera && pixels.x > 0 && pixels.y > 0;
    const float aspect = drawn ? static_cast<float>(pixels.x) / static_cast<float>(pixels.y) : 1.0f;
    // Held to the end of the frame: the HUD's labels are placed by the camera that drew it.
    const CameraFit::Framing framing =
        drawn ? cameraFit_.Frame(*scene, aspect) : CameraFit::Framing{};
    hudLayout.SetCameraShift(framing.WatchedPointShift(hudLayout.canvasSize()));
    if (drawn) {
        batcher_.Collect(*scene, motion_, scene->time());
        bursts_.Poll(*scene, scene->time());
        feedback_.Poll(engine_.events(), *scene, bursts_, scene->time());
        bursts_.AddTo(batcher_, scene->time());
        feedback_.AddTo(batcher_, scene->time());
        drawCalls += renderer_.Draw(batcher_, camera->View(), camera->Projection(aspect), pixels,
                                    {camera->skyColor, camera->lightTint});
    } else {
        renderer_.Clear(pixels, SceneRenderer::Light{}.sky);
    }
    if (scene) {
        money_.Update(*scene, hudLayout, static_cast<float>(frameSeconds_));
        const auto adView =
            AdOverlay::ViewOnScreen(SimulatedAdServices::Of(engine_.ads()), hudLayout);
        hud_.DrawScene(*scene, hudLayout, hits_, labels_, money_, static_cast<float>(frameSeconds_),
                       adView ? std::optional<HudRect>(adView->place) : std::nullopt);
    }
    hud_.DrawJoystick(input_.joystick(), hudLayout);
    if (notice_ && noticeSeconds_ > 0.0) {
        hud_.DrawNotice(*notice_, hudLayout);
    }
    AdOverlay::Draw(SimulatedAdServices::Of(engine_.ads()), hud_, hudLayout, hits_);
    return drawCalls + hud_.EndFrame();
}

}  // namespace

int RunWindowed(const std::function<std::unique_ptr<Engine>()>& startEngine,
                const WindowOptions& options, std::unique_ptr<PlayRecorder> recorder) {
#ifdef __EMSCRIPTEN__
    // No threads in a browser: the engine starts first, here.
    std::future<std::unique_ptr<Engine>> started = std::async(std::launch::deferred, startEngine);
    started.wait();
#else
    // The scenes load while the window opens and the drawing is set up.
    std::future<std::unique_ptr<Engine>> started = std::async(std::launch::async, startEngine);
#endif
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    auto play = std::make_shared<WindowedPlay>();
    play->recorder = std::move(recorder);
    play->options = options;
    play->window =
        Window::Open("Parcel Depot", options.width, options.height, WindowHost::DesktopGlAllowed());
    if (!play->window) {
        return 1;
    }
    play->renderer = SceneRenderer::Create(play->window->shaderHeader());
    play->hud = play->renderer ? HudRenderer::Create(*play->window) : nullptr;
    if (!play->renderer || !play->hud) {
        return 1;
    }
    play->engine = started.get();
    if (!play->engine) {
        return kExitFailure;
    }
    play->loop = std::make_unique<WindowedLoop>(*play->engine, play->options, *play->window,
                                                *play->renderer, *play->hud, play->recorder.get());
    WindowHost::RunFrames([play] {
        const std::optional<int> status = play->loop->Frame();
        if (status) {
            play->status = *status;
            play->engine->Quit();
        }
        return !status;
    });
    return play->status;
}

}  // namespace depot
