/*
 * Opens an SDL window with an OpenGL context, translates SDL events into calls on the world's
 * Input and UiSystem, and shows finished frames. Window is a thin shell over State, which
 * remembers held keys, fingers, the mouse press and the open pad. PumpEvents passes each event to
 * Handle, which feeds the game through the Queue and Pointer helpers, where the tap is called
 * ahead of the game's systems; focus events only set flags. Once the event queue is empty, the
 * same call settles the pause, then the cursor, the pad and the screen size.
 */
#include "engine/window/Window.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/OpenGlBackend.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiPointerInput.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/FpsOverlay.h"
#include "engine/window/FrameRateCounter.h"
#include "engine/window/KeyNames.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace engine {

namespace {

// The SDL window and its OpenGL context, shared with the backend so that whichever of the
// two goes last frees them.
struct SdlWindow {
    // Either handle may still be null when the destructor runs, since Open can give up between
    // creating the two.
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~SdlWindow() {
        // The order matters: the context goes before the window it was made for, and the video
        // subsystem that both need goes last. The quit pairs with the SDL_InitSubSystem call in
        // Open.
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Maps a raw axis to -1..1. The negative side has one step more than the positive: -32768 / 32767
// is slightly below -1, so the result is clamped.
float StickValue(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// Sticks rest a little off centre; a radial dead zone keeps a resting stick at 0 and
// rescales the rest so full deflection still reads 1.
void DeadZone(float& x, float& y, float zone = 0.2f) {
    // The length of both axes together decides, so a small x survives while y is pushed far.
    const float length = std::sqrt(x * x + y * y);
    // This also catches length 0, which would otherwise be a divisor below.
    if (length < zone) {
        x = y = 0.0f;
        return;
    }
    // With the default zone, a stick at (0.6, 0) has length 0.6, rescaled to (0.6 - 0.2) / 0.8 =
    // 0.5, so x becomes 0.5. The cap at 1 handles corners: (1, 1) has length 1.41 and comes out as
    // about (0.71, 0.71). Direction is kept because both axes get the same factor.
    const float scaled = std::min((length - zone) / (1.0f - zone), 1.0f) / length;
    x *= scaled;
    y *= scaled;
}

// The position in this table is the index into GamepadState::buttons, so its order has to agree
// with whatever reads that array. If GamepadButtonCount grows without a new entry here, the gap is
// filled with 0, which SDL defines as the A button.
const SDL_GameControllerButton PadButtons[GamepadButtonCount] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

} // namespace

// Everything behind Window, kept out of the header so that SDL types do not leak into it. The
// world, the render system and the overlay are plain pointers to objects State does not own.
struct Window::State {
    World* world = nullptr;
    WindowSettings settings;
    std::shared_ptr<SdlWindow> sdl;
    RenderSystem* render = nullptr;
    std::string description;
    FrameRateCounter counter;
    // Points into the layer handed over to the RenderSystem in Open, so it is usable only while
    // that layer exists.
    engine::FpsOverlay* overlay = nullptr;
    UiPointerInput pointers;
    InputTap tap;             // sees every input event handed on, for recordings
    bool controllers = false; // the game-controller subsystem started

    bool closeRequested = false;
    bool focused = true;
    bool minimized = false;
    bool background = false;
    bool pausedNow = false;
    // What the game had set before the window paused the audio; UpdatePause puts it back.
    bool audioPausedBefore = false;
    bool fullscreen = false;

    // What is down right now, by Input name, so that LetGoOfEverything knows which releases to
    // send.
    std::set<std::string> heldKeys;
    std::map<SDL_FingerID, int> fingers; // platform finger -> our finger id
    int mouseFinger = -1;                // the mouse as a finger (phones), or -1
    bool mouseDown = false;
    bool cursorLocked = false;
    bool cursorVisible = true;
    bool cursorDirty = false; // apply the game's cursor state even if it did not change

    SDL_GameController* pad = nullptr;
    SDL_JoystickID padId = -1;
    GamepadState gamepad;

    Uint64 lastPresent = 0;
    double lastFrameSeconds = 0.0;

    // Systems are looked up at each use and may be missing from the world, so callers check for
    // null.
    Input* GetInput() const { return world->GetSystem<Input>(); }
    UiSystem* GetUi() const { return world->GetSystem<UiSystem>(); }
    bool MouseIsFinger() const {
        const Input* input = GetInput();
        return input && input->Platform() == PlatformKind::Android;
    }
    Vector2 Drawable() const {
        // Both sides are at least 1, so a window without area cannot yield an empty canvas or
        // screen.
        int w = 1, h = 1;
        SDL_GL_GetDrawableSize(sdl->window, &w, &h);
        return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
    }
    // Window coordinates (top-left origin) to drawable pixels from the bottom-left.
    Vector2 ToPixels(int x, int y) const {
        // Window units and drawable pixels differ on high-density screens. For a 1280x720 window
        // with a 2560x1440 drawable, the point (100, 20) becomes (200, 1440 - 40) = (200, 1400).
        int ww = 1, wh = 1;
        SDL_GetWindowSize(sdl->window, &ww, &wh);
        const Vector2 d = Drawable();
        return {static_cast<float>(x) * d.x / static_cast<float>(std::max(ww, 1)),
                d.y - static_cast<float>(y) * d.y / static_cast<float>(std::max(wh, 1))};
    }
    // The pointer the mouse stands for: the centre while the cursor is locked.
    Vector2 MousePoint(int x, int y) const { return cursorLocked ? Drawable() * 0.5f : ToPixels(x, y); }
    // Built anew for each pointer event, so that hits are tested against the present drawable
    // size.
    UiCanvas Canvas() const {
        const Vector2 d = Drawable();
        return UiCanvas::ForScreen(d.x, d.y);
    }
    // Gives the lowest id that neither a touch nor the mouse finger holds: with the mouse on 0 and
    // a touch on 1, the answer is 2. Ids are reused once released, so they stay small, unlike
    // SDL's finger ids. A mouseFinger of -1 matches no id.
    int FreeFingerId() const {
        for (int id = 0;; ++id) {
            bool used = id == mouseFinger;
            for (const auto& [sdlId, ours] : fingers)
                used = used || ours == id;
            if (!used)
                return id;
        }
    }

    void Handle(const SDL_Event& e);
    void Key(const SDL_KeyboardEvent& e);
    // The input system's feeding, seen by the tap first.
    void QueueKey(Input& input, const std::string& key, bool down);
    void QueueMouseMove(Input& input, Vector2 delta);
    void QueueTouch(Input& input, int finger, TouchPhase phase, Vector2 at);
    void PointerDown(int pointerId, Vector2 pixels);
    void PointerMove(int pointerId, Vector2 pixels);
    void PointerUp(int pointerId, Vector2 pixels);
    void UpdatePause();
    void LetGoOfEverything();
    void SyncCursor();
    void ReadGamepad();
    void OpenPad(int deviceIndex);
};

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Runs before state_ is destroyed, so the pad is closed while its subsystem is still up. The SDL
// window itself lives on if the backend still shares it.
Window::~Window() {
    if (state_->pad)
        SDL_GameControllerClose(state_->pad);
    if (state_->controllers)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_SetRelativeMouseMode(SDL_FALSE);
}

std::unique_ptr<Window> Window::Open(World& world, const WindowSettings& settings, std::string& error) {
    // Touches are ours to turn into presses; SDL must not also fake mouse clicks from them
    // (or touches from the mouse). The phone's back button arrives as a key.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Handle also drops mouse events that carry SDL_TOUCH_MOUSEID, so one touch cannot count
    // twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Keeps SDL from asking an X11 window manager to switch its compositor off for this window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; a player would get a
    // game running unseen. Only an explicit SDL_VIDEODRIVER may choose them.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        // No SdlWindow exists yet to undo the initialisation, so it is undone by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "cannot open a window: there is no display (set DISPLAY, or SDL_VIDEODRIVER=" + driver +
                " to run unseen)";
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->world = &world;
    state->settings = settings;
    // From here on, an early return frees the context, the window and the video subsystem through
    // this object's destructor.
    state->sdl = std::make_shared<SdlWindow>();
    SdlWindow& sdl = *state->sdl;

    std::vector<GraphicsApi> tries;
    // Auto on a phone tries only ES. Elsewhere desktop OpenGL comes first and ES is the fallback,
    // while an explicit choice gets no fallback.
    if (settings.api == GraphicsApi::Auto) {
        if (HostPlatform() == PlatformKind::Android || HostPlatform() == PlatformKind::IOS)
            tries = {GraphicsApi::Es};
        else
            tries = {GraphicsApi::Desktop, GraphicsApi::Es};
    } else {
        tries = {settings.api};
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    // The desktop variant covers the screen without changing the display mode.
    if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    std::string why;
    for (GraphicsApi api : tries) {
        // SDL reads these attributes when it creates the window and the context, so they are reset
        // and set in full before each try; otherwise settings from a failed try would carry over.
        SDL_GL_ResetAttributes();
        const bool es = api == GraphicsApi::Es;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // Frames are drawn off screen with their own depth; the window needs colour only.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        sdl.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(settings.width, 1), std::max(settings.height, 1), flags);
        if (!sdl.window) {
            // Each failed try adds its reason, joined by "; ", so the final error tells about both
            // APIs.
            why += std::string(why.empty() ? "" : "; ") + "window: " + SDL_GetError();
            continue;
        }
        sdl.context = SDL_GL_CreateContext(sdl.window);
        if (sdl.context)
            break;
        why += std::string(why.empty() ? "" : "; ") + (es ? "OpenGL ES 3.0: " : "OpenGL 3.3 core: ") +
               SDL_GetError();
        // The next try needs a window created with its own attributes. Clearing the pointer keeps
        // the destructor from destroying this one a second time if no try succeeds.
        SDL_DestroyWindow(sdl.window);
        sdl.window = nullptr;
    }
    if (!sdl.context) {
        error = "cannot open a window with OpenGL: " + why;
        return nullptr;
    }
    SDL_GL_MakeCurrent(sdl.window, sdl.context);
    // The swap interval belongs to the current context, hence after SDL_GL_MakeCurrent. A refusal
    // is only logged, and only when vsync was asked for.
    if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync)
        world.Log().Info(std::string("window: no vsync here, frames are not paced: ") + SDL_GetError());
    state->fullscreen = settings.fullscreen;

    // The backend receives a share of the SDL window, so its context outlasts this Window if the
    // RenderSystem does.
    auto backend = gl::OpenGlBackend::Create(settings.renderer, state->sdl, error);
    if (!backend) {
        error = "cannot start the renderer: " + error;
        return nullptr;
    }
    state->description = backend->Description();
    // A RenderSystem the game has already added is reused, and one is created only when there is
    // none.
    state->render = world.GetSystem<RenderSystem>();
    if (!state->render)
        state->render = &world.AddSystem(std::make_unique<RenderSystem>());
    const Vector2 drawable = state->Drawable();
    state->render->SetScreenSize(static_cast<int>(drawable.x), static_cast<int>(drawable.y));
    state->render->SetBackend(std::move(backend));
    state->render->AddCanvasLayer(std::make_unique<UiPainter>());
    auto overlay = std::make_unique<engine::FpsOverlay>(state->counter);
    overlay->visible = settings.showFps;
    overlay->device = state->description;
    // The raw pointer is taken before ownership moves to the RenderSystem; F3 and SetFpsOverlay
    // work through it.
    state->overlay = overlay.get();
    state->render->AddCanvasLayer(std::move(overlay));

    // Controllers are optional, so a failure is a warning and the window still opens. The flag
    // makes the destructor shut down only what was started. Pads already plugged in are reported
    // by SDL as added devices and reach OpenPad through Handle.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        state->controllers = true;
    else
        world.Log().Warning(std::string("window: no game controllers: ") + SDL_GetError());
    // Gives the first Present a starting point; from 0 it would measure a huge first frame.
    state->lastPresent = SDL_GetPerformanceCounter();
    world.Log().Info("window: " + state->description);
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

// Opens a pad only when none is open, so the first one stays in use and later ones are ignored
// until it is unplugged.
void Window::State::OpenPad(int deviceIndex) {
    if (pad || !SDL_IsGameController(deviceIndex))
        return;
    pad = SDL_GameControllerOpen(deviceIndex);
    if (pad) {
        // A device index shifts as devices come and go, whereas the instance id stays with the
        // device; removal events carry the latter.
        padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        world->Log().Info(std::string("window: game controller ") + SDL_GameControllerName(pad));
    }
}

void Window::State::ReadGamepad() {
    // Starting from a fresh state means an unplugged pad leaves no axis or button stuck.
    gamepad = {};
    if (!pad)
        return;
    gamepad.connected = true;
    float lx = StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    // SDL's stick y grows downwards; the sign is turned so that up is positive, as with positions
    // elsewhere here.
    float ly = -StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    float rx = StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX));
    float ry = -StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    DeadZone(lx, ly);
    DeadZone(rx, ry);
    // Sticks come first, then the triggers, which skip the dead zone and are kept from going below
    // 0.
    gamepad.axes = {
        lx,
        ly,
        rx,
        ry,
        std::max(0.0f, StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT))),
        std::max(0.0f, StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)))};
    for (std::size_t i = 0; i < GamepadButtonCount; ++i)
        gamepad.buttons[i] = SDL_GameControllerGetButton(pad, PadButtons[i]) != 0;
}

void Window::State::QueueKey(Input& input, const std::string& key, bool down) {
    if (tap.key)
        tap.key(key, down);
    input.QueueKey(key, down);
}

void Window::State::QueueMouseMove(Input& input, Vector2 delta) {
    if (tap.mouseMove)
        tap.mouseMove(delta);
    input.QueueMouseMove(delta);
}

void Window::State::QueueTouch(Input& input, int finger, TouchPhase phase, Vector2 at) {
    if (tap.touch)
        tap.touch(finger, phase, at);
    input.QueueTouch(finger, phase, at);
}

// The tap hears of the press even when the world has no UiSystem. The same holds for moves and
// releases.
void Window::State::PointerDown(int pointerId, Vector2 pixels) {
    if (tap.pointer)
        tap.pointer(PointerAction::Down, pointerId, pixels);
    if (UiSystem* ui = GetUi())
        pointers.Down(*world, *ui, Canvas(), pointerId, pixels);
}

void Window::State::PointerMove(int pointerId, Vector2 pixels) {
    if (tap.pointer)
        tap.pointer(PointerAction::Move, pointerId, pixels);
    if (UiSystem* ui = GetUi())
        pointers.Move(*world, *ui, Canvas(), pointerId, pixels);
}

void Window::State::PointerUp(int pointerId, Vector2 pixels) {
    if (tap.pointer)
        tap.pointer(PointerAction::Up, pointerId, pixels);
    if (UiSystem* ui = GetUi())
        pointers.Up(*world, *ui, Canvas(), pointerId, pixels);
}

void Window::State::Key(const SDL_KeyboardEvent& e) {
    // A held key makes SDL repeat its key-down; Input gets one press and one release.
    if (e.repeat)
        return;
    const bool down = e.type == SDL_KEYDOWN;
    // F11 and F3 return on both press and release, so neither Input nor the tap ever sees half of
    // the pair.
    if (e.keysym.sym == SDLK_F11) {
        if (down) {
            fullscreen = !fullscreen;
            SDL_SetWindowFullscreen(sdl->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        return;
    }
    if (e.keysym.sym == SDLK_F3) {
        if (down)
            overlay->visible = !overlay->visible;
        return;
    }
    const std::string name = KeyName(e.keysym.sym);
    Input* input = GetInput();
    if (name.empty() || !input)
        return;
    if (down)
        heldKeys.insert(name);
    else
        heldKeys.erase(name);
    QueueKey(*input, name, down);
}

void Window::State::Handle(const SDL_Event& e) {
    Input* input = GetInput();
    switch (e.type) {
    case SDL_QUIT:
        // The flag is set even without a Platform system, so a loop that asks CloseRequested can
        // still end.
        closeRequested = true;
        if (auto* platform = world->GetSystem<Platform>())
            platform->Quit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        // Background, focus and minimised only change flags here. UpdatePause judges them after
        // the whole queue, so focus lost and regained within one PumpEvents causes no pause.
        background = true;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        background = false;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized = false;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        Key(e.key);
        break;
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            break;
        const Vector2 at = MousePoint(e.motion.x, e.motion.y);
        if (MouseIsFinger()) {
            // A finger exists only while it touches, so a mouse standing in for one reports
            // movement only while its button is held.
            if (mouseDown && input && mouseFinger >= 0)
                QueueTouch(*input, mouseFinger, TouchPhase::Moved, at);
        } else if (input) {
            // Pixels of the drawing area, +y up.
            const Vector2 origin = ToPixels(0, 0), moved = ToPixels(e.motion.xrel, e.motion.yrel);
            // Subtracting the converted origin leaves pure movement: at two pixels per unit, (10,
            // 5) to the right and down becomes (20, -10).
            QueueMouseMove(*input, moved - origin);
        }
        // Widgets hear about movement only during a press, so the mouse causes no hover events.
        if (mouseDown)
            PointerMove(UiSystem::ScriptPointer, at);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID)
            break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Left is 0, right is 1 and any other button is 2.
        const int index = e.button.button == SDL_BUTTON_LEFT    ? 0
                          : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                : 2;
        if (input)
            QueueKey(*input, "mouse " + std::to_string(index), down);
        if (index != 0)
            break;
        const Vector2 at = MousePoint(e.button.x, e.button.y);
        // mouseDown pairs presses with releases. If the press was cancelled by a pause in between,
        // the later release finds it false and sends no touch end or pointer up.
        if (down && !mouseDown) {
            mouseDown = true;
            if (MouseIsFinger() && input) {
                mouseFinger = FreeFingerId();
                QueueTouch(*input, mouseFinger, TouchPhase::Began, at);
            }
            PointerDown(UiSystem::ScriptPointer, at);
        } else if (!down && mouseDown) {
            mouseDown = false;
            if (mouseFinger >= 0 && input)
                QueueTouch(*input, mouseFinger, TouchPhase::Ended, at);
            mouseFinger = -1;
            PointerUp(UiSystem::ScriptPointer, at);
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const Vector2 d = Drawable();
        // SDL gives touches as fractions of the window from the top left: (0.25, 0.25) on a
        // 1000x2000 drawable is (250, 1500).
        const Vector2 at{e.tfinger.x * d.x, (1.0f - e.tfinger.y) * d.y};
        auto it = fingers.find(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            // A second down for a finger already known is ignored, as are moves and releases of an
            // unknown one, such as a finger cancelled by a pause.
            if (it != fingers.end())
                break;
            const int id = FreeFingerId();
            fingers[e.tfinger.fingerId] = id;
            if (input)
                QueueTouch(*input, id, TouchPhase::Began, at);
            // To the widgets a finger is its id plus one, so finger 0 is pointer 1; down, move and
            // up must all use the same offset.
            PointerDown(id + 1, at);
        } else if (it != fingers.end()) {
            const int id = it->second;
            const bool up = e.type == SDL_FINGERUP;
            if (input)
                QueueTouch(*input, id, up ? TouchPhase::Ended : TouchPhase::Moved, at);
            if (up) {
                // The id was copied out above because erasing invalidates the iterator.
                fingers.erase(it);
                PointerUp(id + 1, at);
            } else {
                PointerMove(id + 1, at);
            }
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device, `which` is a device index; for a removed one it is an instance id,
        // compared with padId below.
        OpenPad(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad && e.cdevice.which == padId) {
            SDL_GameControllerClose(pad);
            // OpenPad refuses while pad is set, so it has to be null before the search for a
            // replacement.
            pad = nullptr;
            padId = -1;
            // Another pad still plugged in takes over.
            for (int i = 0; i < SDL_NumJoysticks() && !pad; ++i)
                OpenPad(i);
        }
        break;
    default:
        break;
    }
}

// Sends the releases the game would otherwise miss while the window is away: key-ups for held
// keys, Canceled for touches and one CancelAll for the widgets. Everything passes the tap too, so
// a recording contains the same releases.
void Window::State::LetGoOfEverything() {
    if (Input* input = GetInput()) {
        for (const std::string& key : heldKeys)
            QueueKey(*input, key, false);
        for (const auto& [sdlId, id] : fingers)
            QueueTouch(*input, id, TouchPhase::Canceled, {});
        if (mouseFinger >= 0)
            QueueTouch(*input, mouseFinger, TouchPhase::Canceled, {});
    }
    // Cleared even without an Input system, so that no old press is matched with a later event.
    heldKeys.clear();
    fingers.clear();
    mouseFinger = -1;
    mouseDown = false;
    if (tap.pointer)
        tap.pointer(PointerAction::CancelAll, 0, {});
    if (UiSystem* ui = GetUi())
        pointers.CancelAll(*ui);
}

void Window::State::UpdatePause() {
    const bool paused = settings.pauseOnFocusLoss && (!focused || minimized || background);
    // Only a change goes further. Running the pause branch again on the next pump would read back
    // the window's own audio pause into audioPausedBefore, and the sound would never resume.
    if (paused == pausedNow)
        return;
    pausedNow = paused;
    auto* audio = world->GetSystem<AudioSystem>();
    if (paused) {
        LetGoOfEverything();
        // Give the pointer back to the desktop while away.
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_ShowCursor(SDL_ENABLE);
        if (audio) {
            audioPausedBefore = audio->Paused();
            audio->SetPaused(true);
        }
    } else {
        if (audio)
            audio->SetPaused(audioPausedBefore);
        cursorDirty = true; // the game's cursor wish comes back
    }
}

// Passes the game's cursor wishes to SDL only when they change, or when cursorDirty forces it
// after a pause. During a pause it does nothing, so the cursor stays free for the desktop.
void Window::State::SyncCursor() {
    const Input* input = GetInput();
    if (!input || pausedNow)
        return;
    if (input->CursorLocked() != cursorLocked || cursorDirty) {
        // Also switches MousePoint between the real position and the screen centre.
        cursorLocked = input->CursorLocked();
        SDL_SetRelativeMouseMode(cursorLocked ? SDL_TRUE : SDL_FALSE);
    }
    // A locked cursor is hidden whatever the game says about visibility.
    const bool visible = input->CursorVisible() && !cursorLocked;
    if (visible != cursorVisible || cursorDirty) {
        cursorVisible = visible;
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
    cursorDirty = false;
}

// Replaces all hooks at once; a default InputTap ends the tapping.
void Window::SetInputTap(InputTap tap) {
    state_->tap = std::move(tap);
}

void Window::PumpEvents() {
    State& s = *state_;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        s.Handle(e);
    // The pause is settled before the cursor because SyncCursor leaves the cursor alone while
    // paused.
    s.UpdatePause();
    s.SyncCursor();
    s.ReadGamepad();
    // Read on each pump, so a resize or a fullscreen switch reaches the renderer without an event
    // of its own.
    const Vector2 d = s.Drawable();
    s.render->SetScreenSize(static_cast<int>(d.x), static_cast<int>(d.y));
}

void Window::Present() {
    State& s = *state_;
    // The clock is read after the swap, so any wait for vsync counts towards the frame just shown.
    SDL_GL_SwapWindow(s.sdl->window);
    const Uint64 now = SDL_GetPerformanceCounter();
    s.lastFrameSeconds =
        static_cast<double>(now - s.lastPresent) / static_cast<double>(SDL_GetPerformanceFrequency());
    s.lastPresent = now;
    s.counter.Add(s.lastFrameSeconds);
}

void Window::WaitForEvents(int milliseconds) {
    // With no event to fill, SDL leaves the arriving event in its queue for the next PumpEvents.
    // Negative times become 0, since SDL takes -1 as waiting without end.
    SDL_WaitEventTimeout(nullptr, std::max(milliseconds, 0));
    // Time spent away is not a frame.
    state_->lastPresent = SDL_GetPerformanceCounter();
}

void Window::RestartFrameClock() {
    state_->lastPresent = SDL_GetPerformanceCounter();
}

bool Window::CloseRequested() const {
    return state_->closeRequested;
}

// Changes only inside PumpEvents, so it holds steady through a frame.
bool Window::Paused() const {
    return state_->pausedNow;
}

void Window::SetFullscreen(bool fullscreen) {
    // Kept in step with the flag F11 flips, so the key and this call can be mixed.
    state_->fullscreen = fullscreen;
    SDL_SetWindowFullscreen(state_->sdl->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::Fullscreen() const {
    return state_->fullscreen;
}

void Window::SetFpsOverlay(bool visible) {
    state_->overlay->visible = visible;
}

bool Window::FpsOverlayVisible() const {
    return state_->overlay->visible;
}

double Window::LastFrameSeconds() const {
    return state_->lastFrameSeconds;
}

Vector2 Window::DrawableSize() const {
    return state_->Drawable();
}

// Refers to the window's own state, which the next PumpEvents overwrites; copy it to compare two
// frames.
const GamepadState& Window::Gamepad() const {
    return state_->gamepad;
}

std::string Window::Description() const {
    return state_->description;
}

} // namespace engine
