// Links every web library and uses each once; exits 0 when all work.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <emscripten.h>
#include <fribidi.h>
#include <glm/glm.hpp>
#include <hb.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Check adds to these and main turns them into the exit code. A failed check doesn't stop the run:
// later steps test the pointer they need (font, text, chunk) and are skipped when it is null.
int passes = 0, failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) {
        // Printed on a failure of any check, so after a Bullet, FriBidi or JSON failure it may
        // show an older, unrelated SDL message.
        std::printf("      SDL: %s\n", SDL_GetError());
        ++failures;
    } else {
        ++passes;
    }
}

// Throws from inside Bullet's step, as a game callback may.
struct ThrowingMotionState : btDefaultMotionState {
    using btDefaultMotionState::btDefaultMotionState;
    void setWorldTransform(const btTransform& transform) override {
        // The base stores the transform first, so the motion state is up to date even when the
        // throw follows.
        btDefaultMotionState::setWorldTransform(transform);
        if (armed)
            throw std::runtime_error("from a motion state");
    }
    // Stays false while the ball falls and settles; main sets it just before the one step that
    // must throw.
    bool armed = false;
};

// A mono 16-bit WAV of a short tone, made in memory.
std::vector<std::uint8_t> ToneWav() {
    // A tenth of a second: 22050 / 10 = 2205 samples, at two bytes each 4410 bytes of sound.
    const int rate = 22050, samples = rate / 10;
    std::vector<std::uint8_t> wav;
    // Appends the low bytes of v, least significant first, as WAV needs: put(22050, 4) gives 22 56
    // 00 00 in hex.
    auto put = [&wav](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Copies exactly four characters and no terminator, hence the trailing space in "fmt ".
    auto tag = [&wav](const char* t) { wav.insert(wav.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own eight-byte header: 36 bytes of remaining headers plus 4410
    // of samples is 4446, in a file of 4454.
    put(36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(samples * 2, 4);
    // The step of 0.1 radian per sample gives about 351 Hz (22050 * 0.1 / 2π). The casts keep the
    // two's complement bits of negative samples, so -1 is stored as FF FF.
    for (int i = 0; i < samples; ++i)
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))), 2);
    return wav;
}

} // namespace

int main() {
    // The JavaScript is not C++ for clang-format.
    // clang-format off
    bool inBrowser = EM_ASM_INT({ return typeof window !== 'undefined'; });
    // clang-format on
    if (!inBrowser) {
        // Node.js has no canvas: SDL's dummy video driver stands in (and node-audio.js for Web
        // Audio, so that SDL's own emscripten audio driver runs).
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }

    // Emscripten catches C++ exceptions only when built to; without that, this throw would end the
    // program here, before the Bullet and JSON checks that also rely on catching.
    try {
        throw std::runtime_error("thrown");
    } catch (const std::exception& e) {
        Check(std::string(e.what()) == "thrown", "a C++ exception is caught");
    }

    Check(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0, "SDL_Init with video");
    std::printf("      video driver %s\n", SDL_GetCurrentVideoDriver());

    Check(TTF_Init() == 0, "TTF_Init");
    TTF_Font* font = TTF_OpenFont("/DejaVuSans.ttf", 32);
    Check(font != nullptr, "TTF_OpenFont DejaVuSans");
    SDL_Surface* text = nullptr;
    if (font) {
        int latinW = 0, h = 0;
        TTF_SizeUTF8(font, "Brainfall", &latinW, &h);
        Check(latinW > 100 && h > 30, "TTF_SizeUTF8 measures text");
        // Shaped by HarfBuzz, lam then alef become one ligature, narrower than the two letters.
        TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
        TTF_SetFontScriptName(font, "Arab");
        int lamAlef = 0, lam = 0, alef = 0;
        TTF_SizeUTF8(font, "\xd9\x84\xd8\xa7", &lamAlef, nullptr);
        TTF_SizeUTF8(font, "\xd9\x84", &lam, nullptr);
        TTF_SizeUTF8(font, "\xd8\xa7", &alef, nullptr);
        std::printf("      lam-alef %d px wide, lam %d px and alef %d px alone\n", lamAlef, lam, alef);
        Check(lamAlef > 0 && lamAlef < lam + alef, "HarfBuzz shapes Arabic through SDL_ttf");
        // Back to left-to-right Latin, so that the drawn text can be compared with latinW,
        // measured before the switch to Arabic.
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, "Latn");
        text = TTF_RenderUTF8_Blended(font, "Brainfall", SDL_Color{255, 255, 255, 255});
        Check(text != nullptr && text->w == latinW, "TTF_RenderUTF8_Blended draws text");
    }

    if (text) {
        Check(IMG_SavePNG(text, "/tmp/text.png") == 0, "IMG_SavePNG");
        SDL_Surface* loaded = IMG_Load("/tmp/text.png");
        Check(loaded != nullptr && loaded->w == text->w && loaded->h == text->h,
              "IMG_Load reads the PNG back");
        // SDL_FreeSurface accepts null, so a failed load needs no test here.
        SDL_FreeSurface(loaded);
        SDL_FreeSurface(text);
    }

    // SDL_Init above left audio out; SDL_mixer starts that subsystem itself when it opens the
    // device.
    Check(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0, "Mix_OpenAudio");
    std::printf("      audio driver %s\n", SDL_GetCurrentAudioDriver());
    std::vector<std::uint8_t> wav = ToneWav();
    // SDL_RWFromConstMem reads wav in place, so the vector must outlive the load. The final 1 has
    // SDL_mixer close the stream.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    Check(chunk != nullptr, "Mix_LoadWAV_RW of a WAV");
    if (chunk) {
        Check(Mix_PlayChannel(-1, chunk, 0) >= 0, "Mix_PlayChannel");
        if (!inBrowser) {
            double peak = EM_ASM_DOUBLE({ return Module.pullAudio(); });
            std::printf("      loudest sample of one audio callback %.3f\n", peak);
            // The tone peaks at 8000 of 32768, about 0.24 of full scale, so 0.1 tells it from
            // silence with room for conversion losses.
            Check(peak > 0.1, "the tone reaches the Web Audio callback, mixed");
        }
        Mix_HaltChannel(-1);
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();

    {
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setGravity(btVector3(0, -10, 0));
        btStaticPlaneShape groundShape(btVector3(0, 1, 0), 0);
        // Zero mass makes the body static, so gravity leaves it in place.
        btRigidBody ground(0, nullptr, &groundShape);
        world.addRigidBody(&ground);
        btSphereShape ballShape(0.5f);
        btVector3 inertia;
        ballShape.calculateLocalInertia(1, inertia);
        ThrowingMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
        btRigidBody ball(1, &motion, &ballShape, inertia);
        world.addRigidBody(&ball);
        // 180 steps of 1/60 s make 3 s. Falling from 5 to 0.5 at 10 m/s² takes about 0.95 s, which
        // leaves some 2 s to settle.
        for (int i = 0; i < 180; ++i)
            world.stepSimulation(1.0f / 60);
        float y = ball.getCenterOfMassPosition().y();
        std::printf("      ball at y %.3f after 3 s\n", y);
        // At rest the centre lies one radius, 0.5, above the plane at y = 0.
        Check(std::fabs(y - 0.5f) < 0.05f, "a Bullet world steps: the ball rests on the ground");
        // A resting ball may have been put to sleep, and Bullet doesn't update the motion state of
        // a sleeping body; unless woken, it might never reach the throwing callback.
        ball.activate(true);
        ball.applyCentralImpulse(btVector3(0, 5, 0));
        motion.armed = true;
        bool caught = false;
        try {
            world.stepSimulation(1.0f / 60);
        } catch (const std::runtime_error&) {
            caught = true;
        }
        Check(caught, "an exception thrown in a Bullet callback reaches the catch");
        // The world keeps plain pointers to the bodies, which are declared after it and so
        // destroyed before it. Removing them first keeps its destructor from touching dead
        // objects.
        world.removeRigidBody(&ball);
        world.removeRigidBody(&ground);
    }

    {
        // "abc" then Hebrew alef, bet, gimel: shown left to right as abc, gimel, bet, alef.
        FriBidiChar logical[] = {'a', 'b', 'c', ' ', 0x5d0, 0x5d1, 0x5d2};
        FriBidiChar visual[7];
        FriBidiParType base = FRIBIDI_PAR_LTR;
        fribidi_log2vis(logical, 7, &base, visual, nullptr, nullptr, nullptr);
        // "abc " keeps places 0 to 3; the Hebrew run is reversed in 4 to 6, so gimel moves from 6
        // to 4 and alef from 4 to 6.
        Check(visual[4] == 0x5d2 && visual[6] == 0x5d0, "fribidi_log2vis reorders Hebrew");
    }

    {
        auto json = nlohmann::json::parse(R"({"CurrentLevel": 3})");
        glm::vec3 v = glm::normalize(glm::vec3(3, 0, 4));
        // (3, 0, 4) has length 5, so z becomes 4 / 5 = 0.8.
        Check(json.at("CurrentLevel") == 3 && std::fabs(v.z - 0.8f) < 1e-6f,
              "nlohmann-json parses, glm normalises");
        bool caught = false;
        try {
            (void)json.at("missing");
        } catch (const nlohmann::json::out_of_range&) {
            caught = true;
        }
        Check(caught, "nlohmann-json's exception is caught");
    }

    // The HarfBuzz version comes from the linked library, the SDL one from the headers compiled
    // against.
    std::printf("      HarfBuzz %s, FreeType via SDL_ttf, SDL %d.%d.%d\n", hb_version_string(),
                SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL);
    Check(hb_version_atleast(6, 0, 0), "hb_version");

    // Fonts must be closed before TTF_Quit shuts down the library they belong to.
    if (font)
        TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    std::printf("%d passed, %d failed\n", passes, failures);
    return failures == 0 ? 0 : 1;
}
