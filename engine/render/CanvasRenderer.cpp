/*
 * Draws the UI nodes collected by UiSystem with SDL's renderer, in list order. Render binds the
 * renderer and canvas scale, then sends each node by its graphic's type to the image, text or
 * particle path, which turn canvas units (y up) into pixels (y down). Pictures, font faces, open
 * fonts and rendered text pieces are cached in one Impl and filled on first use. Textures belong
 * to one renderer, so Bind has to run before any drawing and empties the texture and font caches
 * when the renderer changes. Old text pieces are dropped only after the nodes are drawn, because
 * layouts hold pointers into that cache.
 */
#include "engine/render/CanvasRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <glm/gtc/matrix_transform.hpp>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngRead.h"
#include "engine/ui/Canvas.h"
#include "engine/render/ShapeDraw.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// One cached picture file. A failed load is cached too, with `missing` set, so a bad name costs
// one disk access and one log line and not one per frame.
struct Picture {
    SDL_Texture* texture = nullptr;
    SDL_Texture* white = nullptr;  // the same shape in white, for the "_Mix" whitening
    bool missing = false;
};

// The font file fontconfig chose for a script and weight. An empty `file` means none was found;
// `fakeBold` asks SDL_ttf to thicken a face that is lighter than the bold asked for.
struct FontFace {
    std::string file;
    int index = 0;
    bool fakeBold = false;
};

// A piece of text rendered in white, sized in pixels. `lastUsed` is the frame number of its latest
// lookup, which EvictTexts compares with the current frame.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int ascent = 0;
    uint64_t lastUsed = 0;
};

// Which font family a code point needs.
enum class Script { Latin, Korean, Japanese, Cyrillic, Neutral };

// Digits, punctuation and spaces are Neutral so that they can join the script beside them. Code
// points outside the listed ranges fall back to Latin, and the CJK ideographs count as Japanese,
// also inside Korean text.
Script ScriptOf(uint32_t cp) {
    if (cp < 0x80) {
        bool letter = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
        return letter ? Script::Latin : Script::Neutral;
    }
    if ((cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F)) return Script::Korean;
    if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
        (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x303F))
        return Script::Japanese;
    if (cp >= 0x0400 && cp <= 0x04FF) return Script::Cyrillic;
    return Script::Latin;
}

const char* LangOf(Script s) {
    switch (s) {
        case Script::Korean: return "ko";
        case Script::Japanese: return "ja";
        case Script::Cyrillic: return "ru";
        default: return "en";
    }
}

// Decodes one UTF-8 code point at `i` (advancing it); bad bytes read as U+FFFD.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length, 0 for a byte that cannot start a character. For
    // "é" (C3 A9), C3 >> 5 is 6, so n is 2; the low bits give 3, and (3 << 6) | 0x29 is U+00E9.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Also catches a sequence cut off by the end of the string. One byte is still consumed, so a
    // caller's loop moves on and ends.
    if (n == 0 || i + n > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += size_t(n);
    return cp;
}

// Whether a line may break before this code point (spaces, and between CJK characters).
bool BreaksAnywhere(uint32_t cp) { return ScriptOf(cp) == Script::Japanese; }

// Products of tints can leave 0..1, so they are clamped before the narrowing to a byte; the added
// half rounds to nearest (0.5 gives 128).
SDL_Color ToSdl(const Color& c) {
    auto b = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

// The caches and the per-frame state behind CanvasRenderer. The maps are node-based, so references
// and pointers to their entries stay valid while others are added; LayOut relies on this when it
// keeps TextTexture pointers across further lookups.
struct CanvasRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    float scale = 1;  // pixels per canvas unit
    int pixelHeight = 0;
    std::unordered_map<std::string, Picture> pictures;
    std::unordered_map<int, FontFace> faces;  // (script, bold)
    std::unordered_map<std::string, TTF_Font*> fonts;
    std::unordered_map<std::string, TextTexture> texts;
    uint64_t frame = 0;
    int drawn = 0, missing = 0;
    bool keepFits = false;
    std::vector<TextFit> fits;
    // The last best-fit result of one label with the inputs it was found for. A fresh entry has an
    // empty text, which DrawText turns away before any fitting, so it cannot pass for a hit.
    struct FitMemo {
        std::string text;
        float width = -1, height = -1, k = 0;
        int fontSize = 0;
        float shrink = 1;
    };
    // Keyed by the label's address, which is only compared and not followed through this map.
    std::unordered_map<const Text*, FitMemo> fitMemos;

    ~Impl() { Clear(); }

    // Frees what is tied to the renderer and closes the fonts. `faces` stays, since it holds only
    // file names and indexes that any renderer can use. Null entries left by failed loads are
    // skipped.
    void Clear() {
        for (auto& [_, p] : pictures) {
            if (p.texture) SDL_DestroyTexture(p.texture);
            if (p.white) SDL_DestroyTexture(p.white);
        }
        pictures.clear();
        for (auto& [_, t] : texts)
            if (t.texture) SDL_DestroyTexture(t.texture);
        texts.clear();
        for (auto& [_, f] : fonts)
            if (f) TTF_CloseFont(f);
        fonts.clear();
    }

    // Canvas y grows upward from the bottom and pixel y downward from the top. With a scale of 0.5
    // and a surface 960 pixels high, canvas (100, 1920) becomes pixel (50, 0).
    glm::vec2 ToPixels(glm::vec2 canvas) const { return {canvas.x * scale, pixelHeight - canvas.y * scale}; }

    // Gives the cached entry for a name, loading it on first use. The reference stays good until
    // Clear; callers have to check `missing` before using the texture.
    Picture& GetPicture(const std::string& name) {
        auto it = pictures.find(name);
        if (it != pictures.end()) return it->second;
        Picture p;
        std::string path = Assets::Path("pictures/" + name + ".png");
        std::string error;
        SDL_Surface* s = nullptr;
        if (!std::filesystem::is_regular_file(path)) {
            Log::Warning("CanvasRenderer - no picture {0}", name);
        } else if (!(s = ReadPngSurface(path, error))) {
            Log::Error("CanvasRenderer - the picture {0} is refused: {1}", name, error);
        }
        if (!s) {
            p.missing = true;
        } else {
            // A fixed 32-bit layout with alpha in the top byte is needed for the whitening mask
            // below.
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (argb) {
                p.texture = SDL_CreateTextureFromSurface(renderer, argb);
                SDL_LockSurface(argb);
                auto* px = static_cast<uint32_t*>(argb->pixels);
                int stride = argb->pitch / 4;
                // Sets red, green and blue to full and keeps alpha, so the second texture is the
                // picture's silhouette. The coloured texture has to be created before this, as the
                // pixels are changed in place. Rows are stepped by the pitch, which may be wider
                // than the picture.
                for (int y = 0; y < argb->h; ++y)
                    for (int x = 0; x < argb->w; ++x) px[y * stride + x] |= 0x00FFFFFFu;
                SDL_UnlockSurface(argb);
                p.white = SDL_CreateTextureFromSurface(renderer, argb);
                SDL_FreeSurface(argb);
                if (p.texture) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
                if (p.white) SDL_SetTextureBlendMode(p.white, SDL_BLENDMODE_BLEND);
            }
            // A failed conversion or texture upload counts as missing too; a missing white copy
            // alone does not.
            p.missing = !p.texture;
        }
        return pictures.emplace(name, p).first->second;
    }

    const FontFace& Face(Script script, bool bold) {
        // One number for each pair: Korean is 1, so its regular face is 2 and its bold face 3.
        int key = int(script) * 2 + (bold ? 1 : 0);
        auto it = faces.find(key);
        if (it != faces.end()) return it->second;
        FontFace face;
        std::string pattern = std::string("sans-serif:lang=") + LangOf(script) + (bold ? ":weight=bold" : "");
        if (FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
            FcConfigSubstitute(nullptr, p, FcMatchPattern);
            FcDefaultSubstitute(p);
            FcResult result;
            if (FcPattern* m = FcFontMatch(nullptr, p, &result)) {
                FcChar8* file = nullptr;
                int index = 0, weight = 0;
                // The string belongs to the matched pattern, so it is copied into `face.file`
                // before the pattern is destroyed.
                if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) face.file = reinterpret_cast<char*>(file);
                if (FcPatternGetInteger(m, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
                // fontconfig returns the nearest match and not necessarily a bold one; a lighter
                // weight than bold turns on the synthetic style.
                if (FcPatternGetInteger(m, FC_WEIGHT, 0, &weight) == FcResultMatch) face.fakeBold = bold && weight < FC_WEIGHT_BOLD;
                FcPatternDestroy(m);
            }
            FcPatternDestroy(p);
        }
        if (face.file.empty()) Log::Warning("CanvasRenderer - fontconfig found no font for {0}", pattern);
        // An empty face is stored as well, so the search and its warning happen once per script
        // and weight.
        return faces.emplace(key, face).first->second;
    }

    // Opens a face at one pixel size, once. Null means that no face was found or that the file did
    // not open; the second case is cached as a null entry and not tried again until Clear.
    TTF_Font* Font(Script script, bool bold, int px) {
        const FontFace& face = Face(script, bold);
        if (face.file.empty()) return nullptr;
        std::string key = face.file + "#" + std::to_string(face.index) + "@" + std::to_string(px) + (face.fakeBold ? "b" : "");
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), px, face.index);
        if (f && face.fakeBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        if (!f) Log::Warning("CanvasRenderer - font {0} did not open: {1}", face.file, TTF_GetError());
        fonts.emplace(key, f);
        return f;
    }

    // Finds or renders one piece of text. Colour is left out of the key because glyphs are
    // rendered white and tinted when drawn, so labels in different colours share a texture.
    // Returns null without a font; if only the rendering fails, the entry has no texture and zero
    // width.
    TextTexture* TextPiece(const std::string& text, Script script, bool bold, int px) {
        std::string key = std::to_string(int(script)) + (bold ? "b" : "r") + std::to_string(px) + "|" + text;
        auto it = texts.find(key);
        if (it != texts.end()) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        TTF_Font* f = Font(script, bold, px);
        if (!f) return nullptr;
        TextTexture t;
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            t.texture = SDL_CreateTextureFromSurface(renderer, s);
            t.w = s->w;
            t.h = s->h;
            t.ascent = TTF_FontAscent(f);
            SDL_FreeSurface(s);
        }
        t.lastUsed = frame;
        return &texts.emplace(key, t).first->second;
    }

    // Removes pieces not looked up for more than 120 frames. Render calls this every 60th frame,
    // so a piece last used in frame 10 survives the sweep at 120 (age 110) and goes at 180 (age
    // 170). It must not run while a layout still holds pointers to pieces.
    void EvictTexts() {
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastUsed > 120) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    // ---------------------------------------------------------------- shapes

    void Geometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
        if (v.empty()) return;
        SDL_RenderGeometry(renderer, tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
    }

    // Takes a local point through the node's matrix to canvas units and then to pixels. Only x and
    // y of the result are used.
    SDL_Vertex Vertex(const glm::mat4& m, glm::vec2 local, glm::vec2 uv, SDL_Color c) const {
        glm::vec4 s = m * glm::vec4(local, 0, 1);
        glm::vec2 p = ToPixels({s.x, s.y});
        return SDL_Vertex{{p.x, p.y}, c, {uv.x, uv.y}};
    }

    // One quad of the local rectangle `r` showing the texture part `uv0`..`uv1` (v down).
    void Quad(const glm::mat4& m, const UiRect& r, glm::vec2 uv0, glm::vec2 uv1, SDL_Texture* tex, SDL_Color c) {
        // The order is bottom-left, bottom-right, top-right, top-left, and UprightQuad reads the
        // corners by these positions. Texture v runs down while local y runs up, so the bottom
        // corners take `uv1.y`.
        const SDL_Vertex corners[4] = {Vertex(m, {r.x, r.y}, {uv0.x, uv1.y}, c), Vertex(m, {r.xMax(), r.y}, {uv1.x, uv1.y}, c),
                                       Vertex(m, {r.xMax(), r.yMax()}, {uv1.x, uv0.y}, c),
                                       Vertex(m, {r.x, r.yMax()}, {uv0.x, uv0.y}, c)};
        if (UprightQuad(corners, uv0, uv1, tex, c)) return;
        std::vector<SDL_Vertex> v(corners, corners + 4);
        Geometry(tex, v, {0, 1, 2, 0, 2, 3});
    }

    // A quad that stands upright on the screen (neither turned nor mirrored) is a rectangle copy
    // or fill: SDL's software renderer rasterises triangles pixel by pixel, but copies and fills
    // rectangles row by row, several times faster without a GPU. Pixels whose centres lie inside
    // are covered, as the triangles cover them. False for any other quad.
    bool UprightQuad(const SDL_Vertex (&v)[4], glm::vec2 uv0, glm::vec2 uv1, SDL_Texture* tex, SDL_Color c) {
        const SDL_FPoint bl = v[0].position, br = v[1].position, tr = v[2].position, tl = v[3].position;
        // Exact comparison is intended to be strict: a quad turned even slightly, mirrored or
        // collapsed goes to the triangle path instead.
        if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x || !(br.x > bl.x) || !(bl.y > tl.y)) return false;
        if (tex && !(uv1.x > uv0.x && uv1.y > uv0.y)) return false;
        SDL_Rect dst;
        // Takes the pixels whose centres lie between the edges. A quad from x 10.2 to 12.7 starts
        // at ceil(9.7) = 10 and has floor(12.2) + 1 - 10 = 3 columns, with centres 10.5, 11.5 and
        // 12.5.
        dst.x = int(std::ceil(bl.x - 0.5f));
        dst.y = int(std::ceil(tl.y - 0.5f));
        dst.w = int(std::floor(br.x - 0.5f)) + 1 - dst.x;
        dst.h = int(std::floor(bl.y - 0.5f)) + 1 - dst.y;
        if (dst.w <= 0 || dst.h <= 0) return true;  // covers no pixel centre: nothing to draw
        if (!tex) {
            if (c.a == 0) return true;
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            SDL_GetRenderDrawBlendMode(renderer, &mode);
            // An opaque fill needs no blending with what is below. The renderer's blend mode is
            // shared state, so the previous one is put back afterwards.
            if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer, &dst);
            if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, mode);
            return true;
        }
        int w = 0, h = 0;
        if (SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return false;
        SDL_Rect src;
        // The texture part in whole texels: u from 0.25 to 0.75 on a picture 64 wide gives x 16
        // and width 32. At least one texel is kept, so a very thin fill still has something to
        // copy.
        src.x = int(std::lround(uv0.x * float(w)));
        src.y = int(std::lround(uv0.y * float(h)));
        src.w = std::max(1, int(std::lround(uv1.x * float(w))) - src.x);
        src.h = std::max(1, int(std::lround(uv1.y * float(h))) - src.y);
        // Colour and alpha modulation stay on the texture, which other draws share, so the old
        // values are read first and restored after the copy.
        Uint8 r0 = 255, g0 = 255, b0 = 255, a0 = 255;
        SDL_GetTextureColorMod(tex, &r0, &g0, &b0);
        SDL_GetTextureAlphaMod(tex, &a0);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_RenderCopy(renderer, tex, &src, &dst);
        SDL_SetTextureColorMod(tex, r0, g0, b0);
        SDL_SetTextureAlphaMod(tex, a0);
        return true;
    }

    // The filled part of an image as quads (or a fan for radial fills).
    void FilledShape(const glm::mat4& m, const UiRect& r, const Image& img, SDL_Texture* tex, SDL_Color c) {
        float f = img.type() == ImageType::Filled ? img.fillAmount() : 1.f;
        if (f <= 0) return;
        // A complete fill is one plain quad whatever the method, so a full radial image skips the
        // fan and can use the fast path in UprightQuad.
        if (f >= 1 || img.type() != ImageType::Filled) {
            Quad(m, r, {0, 0}, {1, 1}, tex, c);
            return;
        }
        switch (img.fillMethod()) {
            case FillMethod::Horizontal: {
                UiRect part = r;
                part.width = r.width * f;
                // Origin 1 fills from the right. With a width of 200 and a fill of 0.25 the part
                // is 50 wide, starts at 150 and shows u from 0.75 to 1, so the picture is
                // uncovered and not squeezed.
                if (img.fillOrigin() == 1) part.x = r.xMax() - part.width;
                float u0 = (part.x - r.x) / r.width, u1 = (part.xMax() - r.x) / r.width;
                Quad(m, part, {u0, 0}, {u1, 1}, tex, c);
                break;
            }
            case FillMethod::Vertical: {
                UiRect part = r;
                part.height = r.height * f;
                if (img.fillOrigin() == 1) part.y = r.yMax() - part.height;
                // v is measured from the top, so the part's upper edge gives `v0`. A quarter
                // filled from the bottom covers local 0 to 25 of 100 and shows v from 0.75 to 1.
                float v0 = 1 - (part.yMax() - r.y) / r.height, v1 = 1 - (part.y - r.y) / r.height;
                Quad(m, part, {0, v0}, {1, v1}, tex, c);
                break;
            }
            case FillMethod::Radial360: {
                // Clockwise from the top, as a fan of thin triangles clipped to the rectangle.
                glm::vec2 ctr = r.Center();
                std::vector<SDL_Vertex> v;
                std::vector<int> idx;
                auto uvOf = [&](glm::vec2 p) { return glm::vec2((p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height); };
                v.push_back(Vertex(m, ctr, uvOf(ctr), c));
                // About one step for every 5 degrees: a half fill takes 36 steps across 180
                // degrees. The minimum of two keeps a small fill a proper fan.
                int steps = std::max(2, int(std::ceil(f * 72)));
                for (int i = 0; i <= steps; ++i) {
                    float a = f * 6.2831853f * float(i) / float(steps);
                    // Sine for x and cosine for y put angle 0 at the top and make it grow
                    // clockwise. The smaller of the two distances below is where this ray first
                    // meets a side of the rectangle.
                    glm::vec2 dir(std::sin(a), std::cos(a));
                    float tx = dir.x != 0 ? (r.width * 0.5f) / std::abs(dir.x) : 1e9f;
                    float ty = dir.y != 0 ? (r.height * 0.5f) / std::abs(dir.y) : 1e9f;
                    glm::vec2 p = ctr + dir * std::min(tx, ty);
                    v.push_back(Vertex(m, p, uvOf(p), c));
                    // Vertex 0 is the centre and rim point i is vertex i + 1, so each step after
                    // the first closes a triangle with the rim point before it.
                    if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
                }
                Geometry(tex, v, idx);
                break;
            }
        }
    }

    // Draws one image: its colour is multiplied by the state tint, the material's colours and the
    // node's alpha. An image that ends up invisible returns before any picture is loaded or
    // counted.
    void DrawImage(const UiNode& n, Image& img) {
        RectTransform* rt = img.rectTransform();
        if (!rt) return;
        UiRect r = rt->Rect();
        Color base = img.color() * img.stateTint();
        if (const Material* m = img.ActiveMaterial()) base = base * m->GetColor(Material::ColorId()) * m->GetColor(Material::TintColorId());
        base.a *= n.alpha;
        if (base.a <= 0.001f) return;
        float mix = img.Mix();
        float fade = img.CrossFading() ? img.crossFadeAmount() : 0.f;
        // Draws one picture at a share of the image's alpha. A cross-fade calls it twice: at an
        // amount of 0.25 the old sprite is drawn at 0.75 and the new one over it at 0.25.
        auto drawPicture = [&](const std::string& name, float alpha) {
            if (alpha <= 0.001f) return;
            Color c = base;
            c.a *= alpha;
            if (name.empty()) {
                // With no sprite the image is a plain coloured shape, so the whitening can be
                // mixed straight into its colour.
                FilledShape(n.toScreen, r, img, nullptr, ToSdl(Color::Lerp(c, Color{1, 1, 1, c.a}, mix)));
                return;
            }
            Picture& p = GetPicture(name);
            if (p.missing) {
                ++missing;
                FilledShape(n.toScreen, r, img, nullptr, ToSdl(Color{1, 0, 1, c.a}));  // loud stand-in
                return;
            }
            FilledShape(n.toScreen, r, img, p.texture, ToSdl(c));
            // Colour modulation multiplies and so cannot brighten a texture. The white silhouette
            // drawn on top at alpha times `mix` does: at 0.5 an opaque pixel ends halfway to
            // white.
            if (mix > 0 && p.white) FilledShape(n.toScreen, r, img, p.white, ToSdl(Color{1, 1, 1, c.a * mix}));
        };
        drawPicture(img.sprite(), 1.f - fade);
        if (img.CrossFading()) drawPicture(img.crossFadeSprite(), fade);
        ++drawn;
    }

    // The particles of a canvas particle system: world positions brought into the graphic's
    // space, then through the node's matrix to canvas points; sizes scale with the matrix.
    void DrawParticles(const UiNode& n, UiParticles& g) {
        ParticleSystem* ps = g.System();
        if (!ps || !ps->IsActiveAndEnabled()) return;
        // World to the owner's local space by the inverse, then to the canvas by the node's
        // matrix.
        glm::mat4 toCanvas = n.toScreen * glm::inverse(g.Owner().GetTransform().LocalToWorld());
        float unit = glm::length(glm::vec3(toCanvas[0])) * scale;  // pixels per world unit
        Color tint = g.color();
        Picture* picture = nullptr;
        if (!g.m_Sprite.empty()) {
            picture = &GetPicture(g.m_Sprite);
            if (picture->missing) {
                ++missing;
                // Without its picture the system falls back to the circles below, and is counted
                // as missing once and not per particle.
                picture = nullptr;
            }
        }
        for (const Particle& p : ps->Particles()) {
            float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
            // Size runs linearly from the full size at birth to `m_EndSize` times it at the end of
            // life: with an end size of 0.5, a particle halfway through has 0.75 of its size.
            float size = p.size * (1.f + (ps->m_EndSize - 1.f) * life);
            Color c = ps->Shade(p.color) * tint;
            if (ps->m_FadeOut) c.a *= 1.f - life;
            c.a *= n.alpha;
            if (c.a <= 0.003f) continue;
            glm::vec4 cp = toCanvas * glm::vec4(p.position, 1.f);
            if (picture) {
                float half = size * 0.5f * unit / scale;  // canvas units
                // A translation alone, so the sprite stays upright even when the node is turned,
                // and Quad can use its rectangle copy.
                glm::mat4 at = glm::translate(glm::mat4(1.f), glm::vec3(cp.x, cp.y, 0.f));
                Quad(at, UiRect{-half, -half, 2 * half, 2 * half}, {0, 0}, {1, 1}, picture->texture, ToSdl(c));
                continue;
            }
            glm::vec2 px(cp.x * scale, float(pixelHeight) - cp.y * scale);
            // Tiny particles keep a radius of at least 1.5 pixels so that they do not vanish. A
            // wider disc at a quarter of the alpha goes first, as a soft halo under the core.
            float radius = std::max(1.5f, size * 0.5f * unit);
            draw::FillCircle(renderer, px, radius * 1.6f, Color(c.r, c.g, c.b, c.a * 0.25f));
            draw::FillCircle(renderer, px, radius, c);
        }
        ++drawn;
    }

    // ---------------------------------------------------------------- text

    struct Piece {
        // A piece is the unit of wrapping, font choice and texture caching: one script, one
        // weight, one size. `tex` points into the `texts` cache and may be null when no font was
        // found.
        std::string text;
        Script script;
        bool bold;
        int px;
        SDL_Color color;
        TextTexture* tex = nullptr;
        float width = 0;  // pixels
        bool space = false;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0, height = 0;
        float ascent = 0;
        float px = 0;  // the largest font size on the line
    };

    // A folder path has no spaces to wrap at: a line may end after each of its slashes. A slash
    // before a digit ("0/15", "1/50") keeps its number whole.
    static bool BreaksAfterSlash(uint32_t cp, const std::string& text, size_t next) {
        return cp == '/' && next < text.size() && !(text[next] >= '0' && text[next] <= '9');
    }

    // Splits a run into pieces of one script that can be wrapped between.
    void Pieces(const TextRun& run, int px, Color tint, std::vector<Piece>& out) {
        Color c = run.color * tint;
        SDL_Color sc = ToSdl(c);
        std::string cur;
        Script curScript = Script::Neutral;
        // Ends the current piece, if there is one. Text with neither letters nor script of its
        // own, such as "12", is drawn with the Latin face.
        auto flush = [&](bool space) {
            if (cur.empty()) return;
            Piece p;
            p.text = cur;
            p.script = curScript == Script::Neutral ? Script::Latin : curScript;
            p.bold = run.bold;
            p.px = px;
            p.color = sc;
            p.space = space;
            out.push_back(p);
            cur.clear();
            curScript = Script::Neutral;
        };
        for (size_t i = 0; i < run.text.size();) {
            size_t start = i;
            uint32_t cp = NextCodePoint(run.text, i);
            std::string ch = run.text.substr(start, i - start);
            // A space is a piece of its own, so LayOut can drop it where a line wraps: "ab cd"
            // gives "ab", " " and "cd".
            if (cp == ' ') {
                flush(false);
                cur = " ";
                flush(true);
                continue;
            }
            Script s = ScriptOf(cp);
            // A CJK character is flushed before and after itself, so each one stands alone and a
            // line may end on either side of it.
            if (BreaksAnywhere(cp)) flush(false);
            // Neutral characters do not end a piece: "3кг" stays one Cyrillic piece, while a Latin
            // letter followed by a Cyrillic one is split, as each needs its own font.
            if (s != Script::Neutral && curScript != Script::Neutral && s != curScript) flush(false);
            if (s != Script::Neutral) curScript = s;
            cur += ch;
            if (BreaksAnywhere(cp) || BreaksAfterSlash(cp, run.text, i)) flush(false);
        }
        flush(false);
    }

    // Breaks the runs into lines no wider than `maxWidth` pixels, every size times `shrink`;
    // gives the lines' height.
    float LayOut(const std::vector<TextRun>& runs, float k, float shrink, Color tint, float maxWidth, float spacing,
                 std::vector<Line>& lines) {
        // Starts with one empty line, so `lines.back()` below is valid even when there are no
        // runs.
        lines.assign(1, Line{});
        for (const TextRun& run : runs) {
            // Run sizes are in local units. Size 32 at k 1.5 gives 48 pixels, and a line height of
            // 48 * 1.25 = 60 at a spacing of 1. Sizes stop shrinking at 4 pixels.
            int px = std::max(4, int(std::lround(float(run.size) * shrink * k)));
            std::vector<Piece> pieces;
            Pieces(run, px, tint, pieces);
            for (Piece& p : pieces) {
                p.tex = TextPiece(p.text, p.script, p.bold, p.px);
                p.width = p.tex ? float(p.tex->w) : 0.f;
                Line& line = lines.back();
                // A piece wider than the whole box still goes on an empty line and sticks out,
                // since it cannot be divided further.
                if (line.width + p.width > maxWidth && !line.pieces.empty()) {
                    if (p.space) continue;  // no space at the start of a wrapped line
                    lines.emplace_back();
                }
                Line& target = lines.back();
                target.pieces.push_back(p);
                target.width += p.width;
                target.height = std::max(target.height, float(p.px) * 1.25f * spacing);
                target.px = std::max(target.px, float(p.px));
                if (p.tex) target.ascent = std::max(target.ascent, float(p.tex->ascent));
            }
            if (run.lineBreak) {
                // A blank line has no pieces to give it a height, so it takes that of the run that
                // ends it.
                if (lines.back().height == 0) lines.back().height = float(px) * 1.25f * spacing;
                lines.emplace_back();
            }
        }
        float total = 0;
        for (auto& l : lines) {
            // Trailing spaces would shift centred and right-aligned lines, so they and their width
            // are removed.
            while (!l.pieces.empty() && l.pieces.back().space) {
                l.width -= l.pieces.back().width;
                l.pieces.pop_back();
            }
            total += l.height;
        }
        return total;
    }

    // The room the lines take: the widest, and their height with the last line's leading left
    // out (glyphs do not reach into it). Trailing empty lines take none.
    static glm::vec2 Extent(const std::vector<Line>& lines, int* used = nullptr) {
        size_t n = lines.size();
        while (n > 0 && lines[n - 1].pieces.empty()) --n;
        glm::vec2 e{0, 0};
        for (size_t i = 0; i < n; ++i) {
            e.x = std::max(e.x, lines[i].width);
            // The last line counts its font size and not its full height: two lines at 40 pixels
            // and a spacing of 1 take 50 + 40 = 90.
            e.y += i + 1 == n ? lines[i].px : lines[i].height;
        }
        if (used) *used = int(n);
        return e;
    }

    // The share of its size a best-fit text is drawn at: the largest step that fits its box.
    // Remembered per label while its text and box stay, so a steady screen lays out once.
    float FitShrink(const Text& text, const std::vector<TextRun>& runs, float k, Color tint, float maxWidth, float spacing,
                    const UiRect& r, std::vector<Line>& lines) {
        // This reference stays valid through the loop, because LayOut does not touch `fitMemos`.
        // On a hit `lines` is left as it was, which is why DrawText lays the text out again
        // afterwards.
        FitMemo& memo = fitMemos[&text];
        if (memo.text == text.text() && memo.width == r.width && memo.height == r.height && memo.k == k &&
            memo.fontSize == text.fontSize())
            return memo.shrink;
        // The smallest share allowed. A minimum size above the label's own size is capped at 1, so
        // best fit does not enlarge text.
        const float least = std::min(1.f, float(text.minFontSize()) / float(std::max(1, text.fontSize())));
        float shrink = 1.f;
        for (;;) {
            LayOut(runs, k, shrink, tint, maxWidth, spacing, lines);
            glm::vec2 e = Extent(lines);
            // One pixel of slack in each direction absorbs the rounding of font sizes and glyph
            // widths.
            bool fits = e.x <= r.width * k + 1.f && e.y <= r.height * k + 1.f;
            if (fits || shrink <= least) break;
            // Each try is 6% smaller, ending exactly on the minimum. For size 40 with a minimum of
            // 20 the twelfth step would be 0.476 and is raised to 0.5; that layout is then
            // accepted whether it fits or not.
            shrink = std::max(least, shrink * 0.94f);
        }
        memo = {text.text(), r.width, r.height, k, text.fontSize(), shrink};
        return shrink;
    }

    // Draws one label: parse the rich text, find the best-fit share if asked, lay out, then copy
    // each piece's texture. Invisible or empty labels return early and are not counted as drawn.
    void DrawText(const UiNode& n, Text& text) {
        RectTransform* rt = text.rectTransform();
        if (!rt || text.text().empty()) return;
        UiRect r = rt->Rect();
        Color tint = text.stateTint();
        tint.a *= n.alpha;
        if (text.color().a * tint.a <= 0.001f) return;
        // Local units to pixels: the canvas scale times the node's own vertical scale.
        float k = scale * glm::length(glm::vec3(n.toScreen[1]));
        if (k <= 0.0001f) return;
        auto runs = ParseRichText(text.text(), text.color(), text.fontSize(), text.bold(), text.supportRichText());
        std::vector<Line> lines;
        // Without wrapping the limit is so large that only explicit line breaks start a new line.
        float maxWidth = text.wrap() ? r.width * k : 1e9f;
        float spacing = text.lineSpacing();
        float shrink = text.bestFit() ? FitShrink(text, runs, k, tint, maxWidth, spacing, r, lines) : 1.f;
        float total = LayOut(runs, k, shrink, tint, maxWidth, spacing, lines);
        if (keepFits) KeepFit(n, text, lines, r, k);
        // Top-left of the rectangle in pixels (texts do not rotate).
        glm::vec4 tl4 = n.toScreen * glm::vec4(r.x, r.yMax(), 0, 1);
        glm::vec2 topLeft = ToPixels({tl4.x, tl4.y});
        float boxW = r.width * k, boxH = r.height * k;
        int a = int(text.alignment());
        // The alignment value counts row by row: 5 gives column 2 and row 1, which is right and
        // middle.
        int col = a % 3, row = a / 3;
        float y = topLeft.y + (row == 0 ? 0.f : row == 1 ? (boxH - total) * 0.5f : boxH - total);
        // The outline: the glyphs in the outline colour at eight offsets around the text.
        Color oc = text.outlineColor();
        // The outline fades with the node and the state tint, so it does not stay behind when the
        // label fades out.
        oc.a *= tint.a;
        float ow = text.outlineWidth() * k;
        bool outline = oc.a > 0.001f && ow > 0.f;
        SDL_Color osc = ToSdl(oc);
        static const float kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7071f, 0.7071f}, {-0.7071f, 0.7071f},
                                          {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};
        for (auto& l : lines) {
            float x = topLeft.x + (col == 0 ? 0.f : col == 1 ? (boxW - l.width) * 0.5f : boxW - l.width);
            for (auto& p : l.pieces) {
                if (p.tex && p.tex->texture) {
                    // Pieces of one line share a baseline, a little below the line's middle.
                    float baseline = y + (l.height - l.ascent) * 0.5f + l.ascent * 0.9f;
                    // Whole pixels: the glyphs were rasterized at their drawn size, and a window's
                    // renderer samples a texture placed at a half pixel by dropping or doubling
                    // columns, which reads as light and dark marks across the letters.
                    SDL_FRect dst{std::round(x), std::round(baseline - float(p.tex->ascent)), float(p.tex->w),
                                  float(p.tex->h)};
                    // The outline reuses the white glyph texture eight times in its own colour,
                    // before the text itself covers the middle. Modulation is set again before
                    // each use, since other pieces may share the texture.
                    if (outline) {
                        SDL_SetTextureColorMod(p.tex->texture, osc.r, osc.g, osc.b);
                        SDL_SetTextureAlphaMod(p.tex->texture, osc.a);
                        for (const auto& d : kDirs) {
                            SDL_FRect o{std::round(dst.x + d[0] * ow), std::round(dst.y + d[1] * ow), dst.w, dst.h};
                            SDL_RenderCopyF(renderer, p.tex->texture, nullptr, &o);
                        }
                    }
                    SDL_SetTextureColorMod(p.tex->texture, p.color.r, p.color.g, p.color.b);
                    SDL_SetTextureAlphaMod(p.tex->texture, p.color.a);
                    SDL_RenderCopyF(renderer, p.tex->texture, nullptr, &dst);
                }
                x += p.width;
            }
            y += l.height;
        }
        ++drawn;
    }

    // Records how a label fitted its box, for TextFits. Pixel measures are divided by k, so box
    // and text are both in the label's local units and can be compared at any window size.
    void KeepFit(const UiNode& n, const Text& text, const std::vector<Line>& lines, const UiRect& r, float k) {
        TextFit fit;
        fit.text = &text;
        fit.shown = text.text();
        fit.boxWidth = r.width;
        fit.boxHeight = r.height;
        fit.pixelsPerUnit = k;
        glm::vec2 e = Extent(lines, &fit.lines);
        fit.width = e.x / k;
        fit.height = e.y / k;
        // Walks from the owner up to the root, putting each name in front, which gives a path such
        // as "Root/Panel/Title".
        for (const SceneObject* o = n.graphic->OwnerOrNull(); o; o = o->Parent())
            fit.path = fit.path.empty() ? o->Name() : o->Name() + "/" + fit.path;
        fits.push_back(std::move(fit));
    }

    // Draws one unwrapped line centred on a canvas point, outside the node system. Pieces gets the
    // pixel size as an argument, so the run's own size is left unset.
    void Label(const std::string& text, glm::vec2 centre, float fontSize, const Color& color, bool bold, float maxWidth) {
        TextRun run;
        run.text = text;
        run.color = color;
        run.bold = bold;
        int px = std::max(4, int(std::lround(fontSize * scale)));
        std::vector<Piece> pieces;
        float width = 0, ascent = 0, height = 0;
        // Runs a second time when the text is too wide, so it has to reset the pieces and all
        // three measures first.
        auto layout = [&] {
            pieces.clear();
            Pieces(run, px, Color::White(), pieces);
            width = ascent = height = 0;
            for (Piece& p : pieces) {
                p.tex = TextPiece(p.text, p.script, p.bold, p.px);
                p.width = p.tex ? float(p.tex->w) : 0.f;
                width += p.width;
                if (p.tex) ascent = std::max(ascent, float(p.tex->ascent));
                if (p.tex) height = std::max(height, float(p.tex->h));
            }
        };
        layout();
        const float room = maxWidth * scale;
        // A width limit of zero or less means no limit.
        if (room > 0.f && width > room) {
            // Glyph widths grow about linearly with the size: one smaller layout fits.
            px = std::max(4, int(float(px) * room / width));
            layout();
        }
        glm::vec2 c = ToPixels(centre);
        float x = c.x - width * 0.5f;
        // The tallest piece is centred on the point, and the pieces share the baseline of the
        // largest ascent.
        float baseline = c.y - height * 0.5f + ascent;
        for (Piece& p : pieces) {
            if (p.tex && p.tex->texture) {
                SDL_SetTextureColorMod(p.tex->texture, p.color.r, p.color.g, p.color.b);
                SDL_SetTextureAlphaMod(p.tex->texture, p.color.a);
                SDL_FRect dst{x, baseline - float(p.tex->ascent), float(p.tex->w), float(p.tex->h)};
                SDL_RenderCopyF(renderer, p.tex->texture, nullptr, &dst);
            }
            x += p.width;
        }
    }

    // The clip rectangle is renderer state that outlasts a draw, so a node without clipping has to
    // clear what the one before it set.
    void SetClip(const UiNode& n) {
        if (!n.clipped) {
            SDL_RenderSetClipRect(renderer, nullptr);
            return;
        }
        // The top edge in canvas units is `yMax`, which becomes the smaller pixel y that SDL wants
        // as the rectangle's corner.
        glm::vec2 a = ToPixels({n.clip.x, n.clip.yMax()});
        SDL_Rect rect{int(std::floor(a.x)), int(std::floor(a.y)), int(std::ceil(n.clip.width * scale)),
                      int(std::ceil(n.clip.height * scale))};
        SDL_RenderSetClipRect(renderer, &rect);
    }
};

CanvasRenderer::CanvasRenderer() : m_Impl(std::make_unique<Impl>()) {
    // SDL_ttf is started only if nobody has done so yet. A failure is logged and not thrown: fonts
    // then do not open and texts are left out.
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error("CanvasRenderer - SDL_ttf did not start: {0}", TTF_GetError());
    FcInit();
}

CanvasRenderer::~CanvasRenderer() {
    // The fonts and textures have to go before fontconfig is shut down and the members are
    // destroyed.
    m_Impl.reset();
    FcFini();  // fontconfig's caches would otherwise outlive us (and show as leaks)
}

CanvasRenderer& CanvasRenderer::Ensure(Engine& engine) {
    return engine.EnsureSystem<CanvasRenderer>();
}

int CanvasRenderer::DrawnGraphics() const { return m_Impl->drawn; }
int CanvasRenderer::MissingPictures() const { return m_Impl->missing; }
// Switching either way empties the list; it fills again during the next Render.
void CanvasRenderer::KeepTextFits(bool keep) {
    m_Impl->keepFits = keep;
    m_Impl->fits.clear();
}
const std::vector<CanvasRenderer::TextFit>& CanvasRenderer::TextFits() const { return m_Impl->fits; }

// Has to run before each drawing pass, since the scale and height follow the window. The caches
// are cleared before the new renderer is stored, because their textures cannot be used with
// another one.
void CanvasRenderer::Bind(Graphics& graphics) {
    Impl& im = *m_Impl;
    SDL_Renderer* r = graphics.Renderer();
    if (im.renderer != r) {
        im.Clear();
        im.renderer = r;
    }
    im.scale = graphics.CanvasScale();
    im.pixelHeight = graphics.PixelHeight();
}

// Can be called apart from Render: it leaves the frame number, the counters and the clip rectangle
// alone.
void CanvasRenderer::DrawLabel(Graphics& graphics, const std::string& text, glm::vec2 centre, float fontSize, Color color,
                               bool bold, float maxWidth) {
    if (!graphics.Renderer() || text.empty()) return;
    Bind(graphics);
    SDL_SetRenderDrawBlendMode(graphics.Renderer(), SDL_BLENDMODE_BLEND);
    m_Impl->Label(text, centre, fontSize, color, bold, maxWidth);
}

// Draws one frame of UI. Without a renderer it returns at once, leaving the counters and fits of
// the last frame in place.
void CanvasRenderer::Render(Graphics& graphics) {
    Impl& im = *m_Impl;
    SDL_Renderer* r = graphics.Renderer();
    if (!r) return;
    Bind(graphics);
    // Advanced before drawing, so the pieces used now are stamped with this frame's number.
    ++im.frame;
    im.drawn = im.missing = 0;
    im.fits.clear();
    std::vector<UiNode> nodes;
    UiSystem::CollectAll(nodes);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (const UiNode& n : nodes) {
        im.SetClip(n);
        if (auto* img = CachedCast<Image>(n.graphic))
            im.DrawImage(n, *img);
        else if (auto* text = CachedCast<Text>(n.graphic))
            im.DrawText(n, *text);
        else if (auto* particles = CachedCast<UiParticles>(n.graphic))
            im.DrawParticles(n, *particles);
    }
    // Lifts the last node's clip, which would otherwise cut whatever is drawn next.
    SDL_RenderSetClipRect(r, nullptr);
    if (im.frame % 60 == 0) {
        im.EvictTexts();
        im.fitMemos.clear();  // labels come and go; a memo of a gone one must not outlive it long
    }
}

}  // namespace engine
