// The reference for the editor's start-up and keys: a bare SDL2 program that
// opens a window of the same size and presents one 640 x 480 texture, black
// with a grey line at y = 430 like the editor's first page, through SDL's
// default renderer; it presents it again at every key until it is closed.
#include <SDL.h>

#include <cstdint>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 960, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480) : nullptr;
    if (!texture) return 1;
    void* pixels;
    int pitch;
    SDL_LockTexture(texture, nullptr, &pixels, &pitch);
    for (int y = 0; y < 480; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < 640; ++x) row[x] = y == 430 ? 0xFFAAAAAA : 0xFF000000;
    }
    SDL_UnlockTexture(texture);
    SDL_Event e;
    do {
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        while (SDL_WaitEvent(&e) && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT && e.type != SDL_KEYDOWN) {
        }
    } while (e.type != SDL_QUIT);
    SDL_Quit();
    return 0;
}
