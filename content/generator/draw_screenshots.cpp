// draw_screenshots: the deterministic generator of the nine built-in screenshots.
//
//     draw_screenshots <output directory>
//
// writes map1.bmp ... map9.bmp (256 x 192, 24 bits per pixel, bottom row first, 147,510 bytes
// each, with the header fields the viewer expects) into the directory.
//
// Each picture is a view a player would take in one of the nine deathmatch arenas: a small
// ray caster over a grid of cells (walls, low and floating blocks, open sky), round pillars,
// textured floors and ceilings, point lights with shadows, glow sprites for lamps and pick-ups,
// and a little HUD. Only the standard library is used, and only arithmetic whose results are
// exactly specified (+ - * / and sqrt, floor), so the output is the same byte for byte on every
// conforming platform.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Builds a Scene per arena, ray-casts it into a Frame of linear colours and depths, and reduces
// that to an 8-bit Image that main writes as a bitmap. Surfaces get their patterns from integer
// hashing, so a scene's seed and numbers alone decide its picture. Inside render the order is
// fixed: drawColumn fills colour and depth for every column, drawSprites then tests against those
// depths, the supersampled pixels are averaged and converted to display values, and drawHud paints
// last on the finished image.
constexpr int kWidth = 256;
constexpr int kHeight = 192;
// Each output pixel is the mean of 3 x 3 rendered ones, so the Frame is 768 x 576. Anything given
// in output pixels, such as Scene::pitch, must be multiplied by this factor before it is used in
// the Frame.
constexpr int kSuper = 3; // supersampling factor per axis
constexpr int kRW = kWidth * kSuper;
constexpr int kRH = kHeight * kSuper;

// ---------------------------------------------------------------------------------------------
// Small vector maths

struct V3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

V3 operator+(V3 a, V3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
V3 mul(V3 a, V3 b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
V3 &operator+=(V3 &a, V3 b)
{
    a = a + b;
    return a;
}
double dot(V3 a, V3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double length(V3 a)
{
    return std::sqrt(dot(a, a));
}
// A zero vector comes back unchanged instead of dividing by zero. skyColor leans on that: a scene
// without a sun has a zero sunDir, and its dot product with any direction stays 0.
V3 normalize(V3 a)
{
    const double l = length(a);
    return l > 0.0 ? a * (1.0 / l) : a;
}
double clamp01(double v)
{
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}
// The cubic 3t² - 2t³ for t in 0..1. Its slope is zero at both ends, which hides the cell borders
// in valueNoise; outside 0..1 it runs away, so callers clamp first or pass a fraction.
double smooth(double t)
{
    return t * t * (3.0 - 2.0 * t);
}
double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}
V3 mix(V3 a, V3 b, double t)
{
    return a + (b - a) * t;
}
double fract(double v)
{
    return v - std::floor(v);
}
// The floor comes before the cast because a cast alone rounds towards zero: -0.5 must become cell
// -1, which cellAt treats as outside the grid, and not cell 0.
int ifloor(double v)
{
    return static_cast<int>(std::floor(v));
}
// A colour given as 0..255 display values, turned into linear light (gamma 2).
V3 rgb(int r, int g, int b)
{
    // Squaring is undone by the square roots in render and fillQuad. For example 128 becomes about
    // 0.252, so half the display value is only a quarter of the light. All lighting sums work on
    // these squared values.
    const double fr = r / 255.0;
    const double fg = g / 255.0;
    const double fb = b / 255.0;
    return {fr * fr, fg * fg, fb * fb};
}

// ---------------------------------------------------------------------------------------------
// Hashing and value noise

std::uint32_t mixBits(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// The casts to unsigned come before the multiplications, so negative coordinates and overflow wrap
// modulo 2^32 in a defined way, giving the same hash on every platform.
std::uint32_t hash3(int x, int y, int z)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343U;
    h ^= static_cast<std::uint32_t>(y) * 0xd8163841U;
    h ^= static_cast<std::uint32_t>(z) * 0xcb1ab31fU;
    return mixBits(h + 0x9e3779b9U);
}

// Keeps the upper 24 bits and divides by 2^24, so the result is at least 0 and always below 1, and
// is exact in a double.
double hash01(int x, int y, int seed)
{
    return static_cast<double>(hash3(x, y, seed) >> 8) * (1.0 / 16777216.0);
}

// Hashes the four surrounding lattice corners and blends them with smoothed weights. At a cell
// border the weight reaches 1 and the value equals the shared corner values, so neighbouring cells
// join without a step. The result stays within 0..1.
double valueNoise(double x, double y, int seed)
{
    const int ix = ifloor(x);
    const int iy = ifloor(y);
    const double fx = smooth(x - ix);
    const double fy = smooth(y - iy);
    const double a = hash01(ix, iy, seed);
    const double b = hash01(ix + 1, iy, seed);
    const double c = hash01(ix, iy + 1, seed);
    const double d = hash01(ix + 1, iy + 1, seed);
    return mix(mix(a, b, fx), mix(c, d, fx), fy);
}

double fbm(double x, double y, int seed, int octaves)
{
    double sum = 0.0;
    double amp = 0.5;
    double norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + 17 * i);
        norm += amp;
        amp *= 0.5;
        // A factor slightly off 2 keeps the lattice lines of the octaves from falling on one
        // another, which would show as a regular grid.
        x *= 2.03;
        y *= 2.03;
    }
    return sum / norm;
}

// ---------------------------------------------------------------------------------------------
// Surfaces and their procedural textures

enum class Mat {
    Brick,    // bricks in running bond
    Stone,    // big rough stone blocks
    Metal,    // riveted metal panels
    Tech,     // metal panels with a glowing strip
    Tile,     // square floor tiles
    Grate,    // metal floor grating
    Wood,     // planks
    Concrete, // stained concrete
    Hazard,   // yellow and black stripes
    Flat,     // one flat colour (the low-polygon look)
    Crate,    // wooden crate side
    Pad,      // glowing jump pad rings
    Rock,     // rough rock
    Plaster,  // smooth plaster with a dado
    Water,    // dark rippled water
};

// Describes a material for texture(). World coordinates are divided by scale, so a larger scale
// stretches the pattern: brick has four courses per unit at scale 1 but only 2.67 at 1.5. The
// scale must not be zero. A default Surface is flat black.
struct Surface {
    Mat mat = Mat::Flat;
    V3 a; // main colour (linear)
    V3 b; // second colour (mortar, seams, stripes)
    double scale = 1.0;
    V3 emit;        // colour of glowing parts
    int texels = 0; // > 0: point-sampled at this many texels per unit (old low-resolution look)
};

// What a surface returns at one point. shadeSurface multiplies albedo by the light falling there
// and adds emit untouched, so emitting parts stay visible in full darkness.
struct Texel {
    V3 albedo;
    V3 emit;
};

double lineMask(double t, double width)
{
    // 1 near integer values of t (a seam), 0 elsewhere.
    const double f = fract(t);
    // Folding the fraction measures the distance to the nearest whole number on either side, so a
    // seam is twice width across. With width 0.03, t = 2.98 lies 0.02 from 3 and counts as seam.
    const double d = f < 0.5 ? f : 1.0 - f;
    return d < width ? 1.0 : 0.0;
}

// Evaluates a material at (u, v) in world units. For side faces v is the height z, and for floors,
// ceilings, tops and undersides u and v are the world x and y, so patterns run on unbroken from
// cell to cell. Different seed offsets keep the separate noises of one material from repeating
// each other.
Texel texture(const Surface &s, double u, double v, int seed)
{
    // Snaps the coordinates to the middle of a texel before scaling, so texels have the same world
    // size whatever the pattern scale. With 16 texels per unit, u = 0.30 gives 4.8, then 4.5 / 16
    // = 0.28125, and everything from 0.25 up to 0.3125 shares that colour.
    if (s.texels > 0) {
        u = (std::floor(u * s.texels) + 0.5) / s.texels;
        v = (std::floor(v * s.texels) + 0.5) / s.texels;
    }
    const double su = u / s.scale;
    const double sv = v / s.scale;
    Texel t;
    switch (s.mat) {
    case Mat::Brick: {
        const double row = std::floor(sv * 4.0);
        // Every other course is shifted by half a brick. Comparing with 0 also handles negative
        // rows, where the remainder is -1. At scale 1, u = 0.3 and v = 0.3 lie in row 1: u becomes
        // 0.6 + 0.5 = 1.1, so brick 1, a tenth of the way in and past the mortar.
        const double off = (static_cast<int>(row) % 2 == 0) ? 0.0 : 0.5;
        const double col = std::floor(su * 2.0 + off);
        const double bu = fract(su * 2.0 + off);
        const double bv = fract(sv * 4.0);
        const bool mortar = bu < 0.05 || bv < 0.1;
        const double var = hash01(static_cast<int>(col), static_cast<int>(row), seed);
        const double n = fbm(su * 16.0, sv * 16.0, seed + 3, 3);
        t.albedo = mortar ? s.b * (0.8 + 0.4 * n) : s.a * (0.65 + 0.5 * var) * (0.8 + 0.4 * n);
        break;
    }
    case Mat::Stone: {
        const double row = std::floor(sv * 2.0);
        // Each course gets its own hashed shift of up to 0.8 of a block, so the joints do not line
        // up as they would with a fixed offset.
        const double off = hash01(0, static_cast<int>(row), seed + 5) * 0.8;
        const double col = std::floor(su * 1.25 + off);
        const double bu = fract(su * 1.25 + off);
        const double bv = fract(sv * 2.0);
        const bool mortar = bu < 0.03 || bv < 0.05;
        const double var = hash01(static_cast<int>(col), static_cast<int>(row), seed);
        const double n = fbm(su * 6.0, sv * 6.0, seed + 9, 4);
        // Distance to the nearest block edge, times 12: the face darkens towards its joints and
        // reaches full brightness about 0.083 of a block inside, which makes the blocks look
        // rounded.
        const double edge =
            clamp01(std::min(std::min(bu, 1.0 - bu), std::min(bv, 1.0 - bv)) * 12.0);
        t.albedo = mortar ? s.b * (0.6 + 0.5 * n)
                          : s.a * (0.55 + 0.45 * var) * (0.55 + 0.7 * n) * (0.7 + 0.3 * edge);
        break;
    }
    case Mat::Metal:
    case Mat::Tech: {
        const double pu = fract(su);
        const double pv = fract(sv);
        const bool seam = pu < 0.02 || pv < 0.02;
        const double brushed = valueNoise(su * 3.0, sv * 60.0, seed);
        const double var = hash01(ifloor(su), ifloor(sv), seed + 1);
        V3 c = s.a * (0.75 + 0.2 * var + 0.15 * brushed) * (0.85 + 0.3 * pv);
        // Folding both coordinates about the panel's middle lets one distance test draw four
        // rivets, each 0.08 in from its corner and with a radius of about 0.024, the root of
        // 0.0006.
        const double rx = pu < 0.5 ? pu : 1.0 - pu;
        const double ry = pv < 0.5 ? pv : 1.0 - pv;
        const double dr = (rx - 0.08) * (rx - 0.08) + (ry - 0.08) * (ry - 0.08);
        if (dr < 0.0006)
            c = s.a * 1.4;
        if (seam)
            c = s.b;
        t.albedo = c;
        if (s.mat == Mat::Tech) {
            // The strip is laid over the finished metal and replaces any seam it crosses. It
            // covers 0.42 to 0.5 of each panel height with a darker border from 0.38 to 0.54. On a
            // wall with scale 0.9 the lowest strip lies between heights 0.378 and 0.45.
            const double band = fract(sv);
            if (band > 0.42 && band < 0.5) {
                t.albedo = s.b;
                t.emit = s.emit * (0.85 + 0.15 * valueNoise(su * 8.0, 0.0, seed + 4));
            } else if (band > 0.38 && band < 0.54) {
                t.albedo = s.b * 0.5;
            }
        }
        break;
    }
    case Mat::Tile: {
        const bool grout = lineMask(su * 2.0, 0.03) > 0.0 || lineMask(sv * 2.0, 0.03) > 0.0;
        const int cu = ifloor(su * 2.0);
        const int cv = ifloor(sv * 2.0);
        const double checker = ((cu + cv) % 2 == 0) ? 1.0 : 0.82;
        const double var = hash01(cu, cv, seed);
        const double n = fbm(su * 10.0, sv * 10.0, seed + 2, 3);
        t.albedo = grout ? s.b : s.a * checker * (0.85 + 0.2 * var) * (0.85 + 0.3 * n);
        break;
    }
    case Mat::Grate: {
        const double gu = fract(su * 4.0);
        const double gv = fract(sv * 4.0);
        const bool bar = gu < 0.22 || gv < 0.22;
        const bool frame = lineMask(su, 0.04) > 0.0 || lineMask(sv, 0.04) > 0.0;
        const double n = valueNoise(su * 20.0, sv * 20.0, seed);
        t.albedo = (bar || frame) ? s.a * (0.8 + 0.3 * n) : s.b * 0.4;
        break;
    }
    case Mat::Wood: {
        const double plank = std::floor(sv * 5.0);
        const double off = hash01(0, static_cast<int>(plank), seed) * 3.0;
        // The noise is sampled about 33 times more finely across the plank than along it, which
        // draws it out into long grain. The hashed shift per plank keeps grain and end joints from
        // matching on neighbouring planks.
        const double grain = valueNoise((su + off) * 1.5, sv * 50.0, seed + 1);
        const bool gap = fract(sv * 5.0) < 0.06 || fract((su + off) * 0.5) < 0.01;
        const double var = hash01(1, static_cast<int>(plank), seed + 2);
        t.albedo = gap ? s.b : s.a * (0.7 + 0.3 * var) * (0.75 + 0.4 * grain);
        break;
    }
    case Mat::Concrete: {
        const double n = fbm(su * 4.0, sv * 4.0, seed, 5);
        // Only the peaks of a slow noise stain: values up to 0.45 give nothing, 0.7 and above the
        // full stain, with a soft edge between.
        const double stain = smooth(clamp01((fbm(su * 0.7, sv * 0.7, seed + 8, 3) - 0.45) * 4.0));
        const bool seam = lineMask(su * 0.5, 0.006) > 0.0 || lineMask(sv * 0.5, 0.006) > 0.0;
        t.albedo = mix(s.a, s.b, stain * 0.6) * (0.7 + 0.5 * n) * (seam ? 0.6 : 1.0);
        break;
    }
    case Mat::Hazard: {
        const double d = fract((su + sv) * 2.5);
        const double n = valueNoise(su * 12.0, sv * 12.0, seed);
        t.albedo = (d < 0.5 ? s.a : s.b) * (0.8 + 0.3 * n);
        break;
    }
    case Mat::Flat:
        t.albedo = s.a;
        break;
    case Mat::Crate: {
        const double cu = fract(su);
        const double cv = fract(sv);
        const bool frame = cu < 0.09 || cu > 0.91 || cv < 0.09 || cv > 0.91;
        // Cells where both coordinates are nearly equal form the diagonal brace. The pattern
        // repeats per scaled unit, so at scale 0.5 a cell's side shows two crates next to each
        // other.
        const bool brace = std::abs(cu - cv) < 0.06;
        const double grain = valueNoise(su * 2.0, sv * 40.0, seed);
        t.albedo = (frame || brace) ? s.b * (0.8 + 0.3 * grain) : s.a * (0.75 + 0.35 * grain);
        break;
    }
    case Mat::Pad: {
        // Rings are centred in the middle of each pattern square. At scale 1 these squares are the
        // grid cells, as tops are textured by world x and y. The glow weakens with the distance
        // from the middle.
        const double cu = fract(su) - 0.5;
        const double cv = fract(sv) - 0.5;
        const double r = std::sqrt(cu * cu + cv * cv);
        t.albedo = s.a;
        if (r < 0.42) {
            const double ring = fract(r * 7.0);
            t.albedo = s.b;
            if (ring < 0.35)
                t.emit = s.emit * (1.0 - r);
        }
        break;
    }
    case Mat::Rock: {
        const double n = fbm(su * 3.0, sv * 3.0, seed, 5);
        const double cr = fbm(su * 9.0 + 3.0, sv * 9.0, seed + 2, 3);
        // Taking only the thin slice 0.47 to 0.5 of a smooth noise picks out its contour lines,
        // which wander over the surface like cracks.
        const double crack = cr > 0.47 && cr < 0.5 ? 0.45 : 1.0;
        t.albedo = mix(s.b, s.a, smooth(n)) * (0.6 + 0.6 * n) * crack;
        break;
    }
    case Mat::Water: {
        const double r1 = valueNoise(su * 2.0, sv * 5.0, seed);
        const double r2 = valueNoise(su * 4.0 + 5.0, sv * 1.5, seed + 1);
        // Ripples glow only where the two noises add up to more than 1, and fully from 1.4 on.
        // They go into emit, so the water glints even where no light reaches it.
        const double ripple = smooth(clamp01((r1 + r2 - 1.0) * 2.5));
        t.albedo = s.a * (0.8 + 0.3 * r2);
        t.emit = s.emit * ripple;
        break;
    }
    case Mat::Plaster: {
        const double n = fbm(su * 5.0, sv * 5.0, seed, 4);
        V3 c = s.a * (0.85 + 0.25 * n);
        // The dado uses the unscaled v, which on walls is the height: painted up to 0.35, a dark
        // trim up to 0.39, plaster above, whatever the scale of the surface.
        if (v < 0.35)
            c = s.b * (0.85 + 0.25 * n);
        else if (v < 0.39)
            c = s.b * 0.6;
        t.albedo = c;
        break;
    }
    }
    return t;
}

// ---------------------------------------------------------------------------------------------
// Scenes

enum class Sky { None, Dusk, Poor, Space, Pastel };

// One legend entry, shared by all grid squares with its character. A block cell keeps its floor
// and ceiling, because a block with zlo above 0 floats and shows the floor beneath it, and one
// below the ceiling leaves a gap above. Both the painting and the shadow test read these fields,
// so what is seen and what casts shadows agree.
struct Cell {
    bool block = false; // a solid box from zlo to zhi over the whole cell
    double zlo = 0.0;
    double zhi = 0.0;
    Surface side;
    Surface top;
    Surface under;
    Surface floor;          // the floor of the cell (at z = 0)
    Surface ceiling;        // the ceiling of the cell (at the scene's ceiling height)
    bool open = false;      // no ceiling: the sky shows
    bool voidFloor = false; // no floor: the sky shows below too
};

// A point light whose reach ends at three times radius, with no effect beyond. Colours may exceed
// 1; render compresses the bright end. A light with zero glow still lights the scene but shows no
// lamp.
struct Light {
    V3 pos;
    V3 color;
    double radius = 3.0;
    double glow = 0.0; // size of the lamp's glow sprite; 0 = none
};

// An upright cylinder standing freely in the grid, independent of cells. Its underside uses the
// side surface.
struct Pillar {
    double x = 0.0;
    double y = 0.0;
    double r = 0.2;
    double zlo = 0.0;
    double zhi = 1.0;
    Surface side;
    Surface top;
};

enum class SpriteKind { Orb, Health, Ammo, Armor, Flare };

// A picture that always faces the camera. size is its radius in world units, and pos its centre,
// so an item resting on something needs a z above that surface.
struct Sprite {
    V3 pos;
    double size = 0.12;
    SpriteKind kind = SpriteKind::Orb;
    V3 color;
};

// Everything render needs for one picture. The grid is addressed as grid[y][x], with y growing
// down the page, and must hold at least one row. No block or pillar may rise above topZ: the
// sunlight test ends one unit above it. If there is a sun, its direction must point upwards, since
// lightAt divides by its z.
struct Scene {
    std::vector<std::string> grid;
    std::array<Cell, 128> legend{};
    double ceilZ = 1.5;
    double topZ = 1.5; // height of the highest wall: a wall that reaches it hides all behind it
    V3 ambient;
    V3 fog;
    double fogDist = 0.0; // 0 = no fog
    std::vector<Light> lights;
    std::vector<Pillar> pillars;
    std::vector<Sprite> sprites;
    V3 sunDir; // towards the sun; zero = no sun
    V3 sunColor;
    Sky sky = Sky::None;
    V3 skyTop;
    V3 skyHorizon;
    V3 camPos;              // eye position
    V3 camDir;              // horizontal view direction (z ignored)
    double fovScale = 0.66; // tan of half the horizontal field of view
    double pitch = 0.0;     // horizon shift in output pixels (positive: looking down)
    int seed = 1;
    bool flatShade = false; // low-polygon look: one light value per face
    int health = 100;
    int ammo = 50;
    int frags = 0;
    V3 hud;
};

// Returns the legend entry for a square. Outside the grid it gives a shared cell with neither
// floor nor ceiling, so rays leaving the map meet open sky and no shadow. A character without an
// entry yields a default cell: no block, but a closed ceiling and a black floor.
const Cell &cellAt(const Scene &sc, int x, int y)
{
    static const Cell outside = [] {
        Cell c;
        c.open = true;
        c.voidFloor = true;
        return c;
    }();
    if (y < 0 || y >= static_cast<int>(sc.grid.size()))
        return outside;
    const std::string &row = sc.grid[static_cast<std::size_t>(y)];
    if (x < 0 || x >= static_cast<int>(row.size()))
        return outside;
    const auto ch = static_cast<unsigned char>(row[static_cast<std::size_t>(x)]);
    // The mask keeps the index within the 128 legend entries for any character value.
    return sc.legend[ch & 0x7fU];
}

// Tells whether a point lies inside a block, above a closed ceiling, below a floor or inside a
// pillar. Bounds are inclusive, so a point exactly on a surface counts as solid; that is why
// lightAt starts its shadow rays a little off the surface.
bool solidAt(const Scene &sc, V3 p)
{
    const Cell &c = cellAt(sc, ifloor(p.x), ifloor(p.y));
    if (c.block && p.z >= c.zlo && p.z <= c.zhi)
        return true;
    if (!c.open && p.z > sc.ceilZ)
        return true;
    if (!c.voidFloor && p.z < 0.0)
        return true;
    for (const Pillar &pl : sc.pillars) {
        const double dx = p.x - pl.x;
        const double dy = p.y - pl.y;
        if (dx * dx + dy * dy < pl.r * pl.r && p.z >= pl.zlo && p.z <= pl.zhi)
            return true;
    }
    return false;
}

// Walks from a point to the light in steps of 0.04 and stops at the first solid sample. An
// obstacle has to be thicker than a step along the ray to be caught for certain. The last
// stopShort units are left out, so whatever a lamp hangs close to does not shade it.
bool shadowed(const Scene &sc, V3 from, V3 to, double stopShort)
{
    const V3 d = to - from;
    const double len = length(d);
    const double step = 0.04;
    // For a distance of 1.02 and a stopShort of 0.08 this gives 23.5, so 23 samples from 0.02 to
    // 0.90. If the target is nearer than stopShort the count is not positive, the loop is skipped
    // and the point counts as lit.
    const int n = static_cast<int>((len - stopShort) / step);
    const V3 inc = d * (step / len);
    V3 p = from + inc * 0.5;
    for (int i = 0; i < n; ++i) {
        if (solidAt(sc, p))
            return true;
        p += inc;
    }
    return false;
}

// Sums ambient light, the point lights and the sun at p for a surface with unit normal n. The
// cheap tests for range and facing come before the shadow walk, which is by far the costliest
// part. Ambient varies with the normal: full for floors, 0.8 for walls, 0.6 for ceilings.
V3 lightAt(const Scene &sc, V3 p, V3 n)
{
    V3 sum = sc.ambient * (0.8 + 0.2 * n.z);
    // Lifts the start off the surface, which would otherwise be found solid at once and shade
    // itself.
    const V3 start = p + n * 0.02;
    for (const Light &l : sc.lights) {
        const V3 toL = l.pos - p;
        const double d2 = dot(toL, toL);
        const double maxR = l.radius * 3.0;
        if (d2 >= maxR * maxR)
            continue;
        const double d = std::sqrt(d2);
        const double ndl = dot(n, toL) / d;
        if (ndl <= 0.0)
            continue;
        // The window w falls to zero exactly at the maximum reach, so the cut-off leaves no
        // visible edge. At a distance of one radius w is 1 - 1/9 = 0.889 and the light is 0.79 /
        // 2, about 0.4 of its colour; at two radii about 0.06.
        const double w = 1.0 - d2 / (maxR * maxR);
        const double att = w * w / (1.0 + d2 / (l.radius * l.radius));
        if (shadowed(sc, start, l.pos, 0.08))
            continue;
        sum += l.color * (ndl * att);
    }
    if (dot(sc.sunDir, sc.sunDir) > 0.0) {
        const double ndl = dot(n, sc.sunDir);
        if (ndl > 0.0) {
            // Extends the ray along the sun's direction until its height is topZ + 1, above every
            // wall. Beyond that nothing can shade the point, so the walk may end there.
            const V3 far = start + sc.sunDir * (sc.topZ + 1.0 - start.z) * (1.0 / sc.sunDir.z);
            if (!shadowed(sc, start, far, 0.0))
                sum += sc.sunColor * ndl;
        }
    }
    return sum;
}

// Colour of the sky in a direction, which need not be normalized. No position enters, so the sky
// looks infinitely far away, and it is drawn without fog. It also shows below the horizon where a
// cell has no floor.
V3 skyColor(const Scene &sc, V3 dir)
{
    const V3 d = normalize(dir);
    const double up = d.z;
    switch (sc.sky) {
    case Sky::None:
        return sc.skyHorizon;
    case Sky::Dusk: {
        const double t = clamp01(up * 1.6);
        V3 c = mix(sc.skyHorizon, sc.skyTop, smooth(t));
        // Dividing by the height above the horizon projects the clouds onto a flat layer, so they
        // crowd together far away. The added 0.25 keeps the divisor from vanishing at the horizon,
        // where the clouds are also faded out by up * 6.
        const double cl = fbm(d.x / (up + 0.25) * 2.0, d.y / (up + 0.25) * 2.0, sc.seed + 40, 5);
        const double cloud = smooth(clamp01((cl - 0.5) * 3.0)) * clamp01(up * 6.0);
        c = mix(c, rgb(120, 80, 90), cloud * 0.6);
        const double sunD = dot(d, normalize(sc.sunDir));
        if (sunD > 0.0)
            c += rgb(255, 170, 90) * (sunD * sunD * sunD * sunD * sunD * sunD * sunD * sunD * 0.5);
        return c;
    }
    case Sky::Poor: {
        // The sky "looks like crap": coarse bands, blocky smeared clouds, a stretched texture.
        const double band = std::floor(clamp01(up * 1.3) * 6.0) / 6.0;
        V3 c = mix(sc.skyHorizon, sc.skyTop, band);
        const double bx = std::floor(d.x * 6.0 / (up + 0.3));
        const double by = std::floor(d.y * 2.0 / (up + 0.3));
        const double blot = hash01(static_cast<int>(bx), static_cast<int>(by), sc.seed + 77);
        if (blot > 0.55)
            c = mix(c, rgb(190, 150, 210), 0.55);
        const double seamU = fract(d.x * 3.0 / (up + 0.3));
        if (seamU < 0.02)
            c = c * 0.6;
        return c;
    }
    case Sky::Space: {
        V3 c = mix(sc.skyHorizon, sc.skyTop, clamp01(up * 0.5 + 0.5));
        const double neb = fbm(d.x * 2.5 + 4.0, d.y * 2.5 + d.z * 1.5, sc.seed + 60, 5);
        c += rgb(90, 40, 120) * smooth(clamp01((neb - 0.45) * 2.5)) * 0.7;
        c += rgb(30, 70, 120) * smooth(clamp01((0.52 - neb) * 3.0)) * 0.4;
        // stars: a few cells of a fine grid of directions are lit
        const int ix = ifloor(d.x * 220.0);
        const int iy = ifloor(d.y * 220.0);
        const int iz = ifloor(d.z * 220.0);
        const double hs = hash01(ix * 7 + iz * 131, iy * 13 - iz * 17, sc.seed + 61);
        // About 0.35 percent of the cells hold a star. The rest of the hash is stretched to 0..1
        // and squared, so most stars are faint and few are bright.
        if (hs > 0.9965) {
            const double b = (hs - 0.9965) / 0.0035;
            c += V3{0.75, 0.8, 0.95} * (0.3 + 0.7 * b * b);
        }
        // a ringed planet
        const V3 planetDir = normalize(V3{-0.3, -0.9, 0.3});
        const double pd = dot(d, planetDir);
        const double pr = 0.9962;
        // Comparing cosines draws a disc about 5 degrees in radius round planetDir; the next
        // branch adds a halo fading out at about 7 degrees. rel is the offset from the centre of
        // the disc and serves both as a position for the bands and as a direction for the lit
        // side.
        if (pd > pr) {
            const V3 rel = d - planetDir * pd;
            const double shade =
                clamp01(0.55 + dot(normalize(rel), normalize(V3{-0.7, 0.2, 0.7})) * 0.8);
            const double bands = valueNoise(rel.z * 120.0, 0.0, sc.seed + 62);
            c = mix(rgb(150, 110, 80), rgb(220, 190, 140), bands) * (0.15 + 0.85 * shade);
        } else if (pd > pr - 0.004) {
            c += rgb(120, 150, 220) * ((pd - (pr - 0.004)) / 0.004 * 0.4);
        }
        return c;
    }
    case Sky::Pastel: {
        const double t = clamp01(up * 1.2);
        return mix(sc.skyHorizon, sc.skyTop, t);
    }
    }
    return sc.skyHorizon;
}

// ---------------------------------------------------------------------------------------------
// Rendering

struct Frame {
    std::vector<V3> color = std::vector<V3>(static_cast<std::size_t>(kRW * kRH));
    std::vector<double> depth = std::vector<double>(static_cast<std::size_t>(kRW * kRH), 1e30);
    V3 &at(int x, int y) { return color[static_cast<std::size_t>(y * kRW + x)]; }
    double &z(int x, int y) { return depth[static_cast<std::size_t>(y * kRW + x)]; }
};

// The view worked out from a Scene by render. horizon is the row at eye height; moving it up or
// down imitates looking down or up while walls stay vertical, so one column of pixels needs only
// one ray through the grid.
struct Camera {
    V3 pos;
    V3 dir;             // unit, horizontal
    V3 plane;           // to the right, length fovScale
    double focal = 1.0; // pixels (render resolution)
    double horizon = 0.0;
};

V3 applyFog(const Scene &sc, V3 c, double d)
{
    if (sc.fogDist <= 0.0)
        return c;
    const double q = d / sc.fogDist;
    // The surface keeps half its own colour at fogDist and a fifth at twice that distance, so fog
    // thickens gradually and never covers anything completely.
    const double keep = 1.0 / (1.0 + q * q);
    return mix(sc.fog, c, keep);
}

// Common last step for every wall, floor, top and underside: texture, then light, then fog. With
// useFaceLight the caller's single value replaces lightAt, which gives the flat look and saves a
// shadow walk per pixel.
V3 shadeSurface(const Scene &sc, const Surface &s, V3 p, V3 n, double u, double v, double dist,
                V3 faceLight, bool useFaceLight)
{
    const Texel t = texture(s, u, v, sc.seed);
    const V3 light = useFaceLight ? faceLight : lightAt(sc, p, n);
    return applyFog(sc, mul(t.albedo, light) + t.emit, dist);
}

// One stretch of a column's ray inside a block or pillar. d0 places the front face, and d0 to d1
// bound the visible part of the top or underside. For a pillar cx and cy are not used; pillar is
// its index.
struct Segment {
    double d0 = 0.0; // where the ray enters
    double d1 = 0.0; // where it leaves
    int cx = 0;
    int cy = 0;
    int side = 0; // 0: face across x, 1: face across y, 2: pillar
    int pillar = -1;
    V3 normal;
};

// As the ray is the unit view direction plus a sideways part, d is the depth along the view and
// not the length travelled. That keeps straight walls straight on screen.
V3 rayPoint(const Camera &cam, V3 ray, double d, double z)
{
    return {cam.pos.x + ray.x * d, cam.pos.y + ray.y * d, z};
}

// Projects a height z at depth d to a row; drawColumn and drawBackground turn the same relation
// round. With focal 581.8, horizon 297 and the eye at 0.5, the floor at depth 2 falls on row 297 +
// 0.5 * 581.8 / 2 = 442.5. The depth must be above zero.
double rowOf(const Camera &cam, double z, double d)
{
    return cam.horizon - (z - cam.pos.z) * cam.focal / d;
}

// Fills a whole column with floor, ceiling or sky and sets its depths, so drawColumn can paint
// blocks over it without leaving holes. Each row below the horizon meets the floor plane at one
// depth, each row above it the ceiling plane, and the cell found there decides whether a surface
// or the sky shows.
void drawBackground(const Scene &sc, const Camera &cam, Frame &fr, int x, V3 ray)
{
    for (int y = 0; y < kRH; ++y) {
        const double py = y + 0.5;
        const double dy = py - cam.horizon;
        V3 c;
        double depth = 1e30;
        bool sky = true;
        if (dy > 0.0) {
            const double d = cam.focal * cam.pos.z / dy;
            const V3 p = rayPoint(cam, ray, d, 0.0);
            const Cell &cell = cellAt(sc, ifloor(p.x), ifloor(p.y));
            if (!cell.voidFloor && d < 200.0) {
                c = shadeSurface(sc, cell.floor, p, {0, 0, 1}, p.x, p.y, d, {}, false);
                depth = d;
                sky = false;
            }
        } else if (dy < 0.0) {
            // The ceiling counterpart of the floor formula; it needs the eye below ceilZ. A row
            // exactly on the horizon meets neither plane and shows the sky.
            const double d = cam.focal * (sc.ceilZ - cam.pos.z) / -dy;
            const V3 p = rayPoint(cam, ray, d, sc.ceilZ);
            const Cell &cell = cellAt(sc, ifloor(p.x), ifloor(p.y));
            if (!cell.open && d < 200.0) {
                c = shadeSurface(sc, cell.ceiling, p, {0, 0, -1}, p.x, p.y, d, {}, false);
                depth = d;
                sky = false;
            }
        }
        if (sky)
            c = skyColor(sc, {ray.x, ray.y, -dy / cam.focal});
        fr.at(x, y) = c;
        fr.z(x, y) = depth;
    }
}

// The light of a flat-shaded face: sampled once at the face's centre.
V3 faceLightOf(const Scene &sc, V3 centre, V3 n)
{
    return lightAt(sc, centre, n);
}

// Paints one column: background first, then every block and pillar the ray passes, from far to
// near, so nearer ones cover farther ones without a depth test. Low and floating blocks let the
// ray go on, so several segments may share a column.
void drawColumn(const Scene &sc, const Camera &cam, Frame &fr, int x)
{
    const double camX = 2.0 * (x + 0.5) / kRW - 1.0;
    const V3 ray{cam.dir.x + cam.plane.x * camX, cam.dir.y + cam.plane.y * camX, 0.0};
    drawBackground(sc, cam, fr, x, ray);

    std::vector<Segment> segs;
    // Grid traversal
    int mx = ifloor(cam.pos.x);
    int my = ifloor(cam.pos.y);
    // Depth gained per grid line crossed in x. A ray parallel to those lines gets 1e30, so its
    // crossing is never the nearer one and the division by zero is avoided.
    const double ddx = ray.x == 0.0 ? 1e30 : std::abs(1.0 / ray.x);
    const double ddy = ray.y == 0.0 ? 1e30 : std::abs(1.0 / ray.y);
    const int stepX = ray.x < 0.0 ? -1 : 1;
    const int stepY = ray.y < 0.0 ? -1 : 1;
    double sdx = ray.x < 0.0 ? (cam.pos.x - mx) * ddx : (mx + 1.0 - cam.pos.x) * ddx;
    double sdy = ray.y < 0.0 ? (cam.pos.y - my) * ddy : (my + 1.0 - cam.pos.y) * ddy;
    const int rows = static_cast<int>(sc.grid.size());
    const int cols = static_cast<int>(sc.grid.front().size());
    for (int guard = 0; guard < 400; ++guard) {
        double dEnter = 0.0;
        int side = 0;
        // Goes to the nearer of the next two grid crossings. The step comes before the test, so
        // the cell the camera is in never becomes a segment.
        if (sdx < sdy) {
            dEnter = sdx;
            sdx += ddx;
            mx += stepX;
            side = 0;
        } else {
            dEnter = sdy;
            sdy += ddy;
            my += stepY;
            side = 1;
        }
        // One square beyond the grid on each side is tolerated; cellAt answers there with its
        // outside cell. From farther out the ray can meet no more blocks.
        if (mx < -1 || my < -1 || mx > cols || my > rows)
            break;
        const Cell &c = cellAt(sc, mx, my);
        if (!c.block)
            continue;
        Segment s;
        s.d0 = dEnter;
        // Both crossing depths already refer to the next grid lines, so the smaller one is where
        // the ray leaves this cell. Taken before the advance above, it would be the entry again.
        s.d1 = std::min(sdx, sdy);
        s.cx = mx;
        s.cy = my;
        s.side = side;
        s.normal = side == 0 ? V3{static_cast<double>(-stepX), 0, 0}
                             : V3{0, static_cast<double>(-stepY), 0};
        segs.push_back(s);
        // Only a block from the floor up to topZ hides everything behind it. Lower walls do not
        // end the walk, because taller ones may show above them.
        if (c.zlo <= 0.0 && c.zhi >= sc.topZ)
            break;
    }
    // Pillars
    for (std::size_t i = 0; i < sc.pillars.size(); ++i) {
        const Pillar &pl = sc.pillars[i];
        const double ox = cam.pos.x - pl.x;
        const double oy = cam.pos.y - pl.y;
        const double a = ray.x * ray.x + ray.y * ray.y;
        const double b = 2.0 * (ox * ray.x + oy * ray.y);
        const double cc = ox * ox + oy * oy - pl.r * pl.r;
        // The discriminant of the quadratic for where the ray meets the circle. Zero or less means
        // a miss or a mere touch. Otherwise t0 is the near side and t1 the far side, since a is
        // positive.
        const double disc = b * b - 4.0 * a * cc;
        if (disc <= 0.0)
            continue;
        const double sq = std::sqrt(disc);
        const double t0 = (-b - sq) / (2.0 * a);
        const double t1 = (-b + sq) / (2.0 * a);
        // Drops pillars behind the camera, round it or almost touching it. Pillars behind a
        // full-height wall are still collected; the wall, painted later, covers them.
        if (t0 <= 0.05)
            continue;
        Segment s;
        s.d0 = t0;
        s.d1 = t1;
        s.side = 2;
        s.pillar = static_cast<int>(i);
        const V3 hit = rayPoint(cam, ray, t0, 0.0);
        s.normal = normalize(V3{hit.x - pl.x, hit.y - pl.y, 0.0});
        segs.push_back(s);
    }
    // Sorts by entry depth, farthest first. The stable sort keeps the order of equal depths fixed,
    // which a plain sort does not promise and which the identical output on every platform depends
    // on.
    std::stable_sort(segs.begin(), segs.end(),
                     [](const Segment &l, const Segment &r) { return l.d0 > r.d0; });

    for (const Segment &s : segs) {
        double zlo = 0.0;
        double zhi = 0.0;
        const Surface *side = nullptr;
        const Surface *top = nullptr;
        const Surface *under = nullptr;
        double u = 0.0;
        const V3 hit = rayPoint(cam, ray, s.d0, 0.0);
        V3 centre;
        if (s.side == 2) {
            const Pillar &pl = sc.pillars[static_cast<std::size_t>(s.pillar)];
            zlo = pl.zlo;
            zhi = pl.zhi;
            side = &pl.side;
            top = &pl.top;
            under = &pl.side;
            // a pseudo-angle round the pillar, 0..4
            const double nx = s.normal.x;
            const double ny = s.normal.y;
            // Replaces an arc tangent, whose last digits may differ between libraries. The normals
            // (0, 1), (1, 0), (0, -1) and (-1, 0) give 0, 1, 2 and 3. Multiplied by 1.6 r, a full
            // turn is 6.4 r, close to the true circumference of 6.28 r, so textures keep about
            // their normal width.
            const double pa = ny / (std::abs(nx) + std::abs(ny));
            u = (nx >= 0.0 ? 1.0 - pa : 3.0 + pa) * pl.r * 1.6;
            centre = {pl.x + nx * pl.r, pl.y + ny * pl.r, 0.0};
        } else {
            const Cell &c = cellAt(sc, s.cx, s.cy);
            zlo = c.zlo;
            zhi = c.zhi;
            side = &c.side;
            top = &c.top;
            under = &c.under;
            u = s.side == 0 ? hit.y : hit.x;
            // Mirrors two of the four face directions, so that u runs the same way across the
            // screen on all of them.
            if ((s.side == 0 && s.normal.x < 0) || (s.side == 1 && s.normal.y > 0))
                u = -u;
            centre = s.side == 0 ? V3{hit.x, s.cy + 0.5, 0.0} : V3{s.cx + 0.5, hit.y, 0.0};
        }
        // front face
        const double yTop = rowOf(cam, zhi, s.d0);
        const double yBot = rowOf(cam, zlo, s.d0);
        V3 faceLight;
        if (sc.flatShade) {
            // Flat shading takes one light sample at the middle of the face, nudged outwards so it
            // lies in front of the wall.
            centre.z = (zlo + std::min(zhi, sc.topZ)) * 0.5;
            faceLight = faceLightOf(sc, centre + s.normal * 0.01, s.normal);
        }
        // A row belongs to the face if its centre, y + 0.5, lies from yTop up to but not including
        // yBot. With an edge at 100.3 the lower face starts at row 100 and the upper one ends at
        // 99, so adjoining faces neither overlap nor leave a gap.
        const int y0 = std::max(0, static_cast<int>(std::ceil(yTop - 0.5)));
        const int y1 = std::min(kRH - 1, static_cast<int>(std::ceil(yBot - 0.5)) - 1);
        for (int y = y0; y <= y1; ++y) {
            // Inverts rowOf to get the height at the row's centre, which also serves as the
            // texture's v.
            const double z = cam.pos.z + (cam.horizon - (y + 0.5)) * s.d0 / cam.focal;
            const V3 p{hit.x, hit.y, z};
            fr.at(x, y) = shadeSurface(sc, *side, p, s.normal, u, z, s.d0, faceLight, sc.flatShade);
            fr.z(x, y) = s.d0;
        }
        // top, seen from above
        if (cam.pos.z > zhi) {
            const double ya = rowOf(cam, zhi, s.d1);
            const double yb = rowOf(cam, zhi, s.d0);
            V3 topLight;
            if (sc.flatShade) {
                const V3 tc = s.side == 2
                                  ? V3{sc.pillars[static_cast<std::size_t>(s.pillar)].x,
                                       sc.pillars[static_cast<std::size_t>(s.pillar)].y, zhi + 0.01}
                                  : V3{s.cx + 0.5, s.cy + 0.5, zhi + 0.01};
                topLight = faceLightOf(sc, tc, {0, 0, 1});
            }
            const int ta = std::max(0, static_cast<int>(std::ceil(ya - 0.5)));
            const int tb = std::min(kRH - 1, static_cast<int>(std::ceil(yb - 0.5)) - 1);
            for (int y = ta; y <= tb; ++y) {
                const double d = cam.focal * (cam.pos.z - zhi) / (y + 0.5 - cam.horizon);
                const V3 p = rayPoint(cam, ray, d, zhi);
                fr.at(x, y) =
                    shadeSurface(sc, *top, p, {0, 0, 1}, p.x, p.y, d, topLight, sc.flatShade);
                fr.z(x, y) = d;
            }
        }
        // underside, seen from below
        if (cam.pos.z < zlo) {
            const double ya = rowOf(cam, zlo, s.d0);
            const double yb = rowOf(cam, zlo, s.d1);
            const int ta = std::max(0, static_cast<int>(std::ceil(ya - 0.5)));
            const int tb = std::min(kRH - 1, static_cast<int>(std::ceil(yb - 0.5)) - 1);
            for (int y = ta; y <= tb; ++y) {
                const double d = cam.focal * (zlo - cam.pos.z) / (cam.horizon - (y + 0.5));
                const V3 p = rayPoint(cam, ray, d, zlo);
                fr.at(x, y) = shadeSurface(sc, *under, p, {0, 0, -1}, p.x, p.y, d, {}, false);
                fr.z(x, y) = d;
            }
        }
    }
}

// Draws pick-ups and lamp glows over the finished columns, farthest first so that nearer ones
// blend over farther ones. It must run after all columns, because it decides by their depths what
// is hidden.
void drawSprites(const Scene &sc, const Camera &cam, Frame &fr)
{
    struct Item {
        V3 pos;
        double size;
        SpriteKind kind;
        V3 color;
        double depth;
    };
    std::vector<Item> items;
    for (const Sprite &s : sc.sprites)
        items.push_back({s.pos, s.size, s.kind, s.color, 0.0});
    for (const Light &l : sc.lights)
        if (l.glow > 0.0)
            items.push_back({l.pos, l.glow, SpriteKind::Flare, l.color, 0.0});
    const V3 right = normalize(cam.plane);
    for (Item &it : items)
        it.depth = dot(it.pos - cam.pos, cam.dir);
    std::stable_sort(items.begin(), items.end(),
                     [](const Item &a, const Item &b) { return a.depth > b.depth; });
    for (const Item &it : items) {
        // Skips what is behind the camera or almost at it, before the divisions by depth below.
        if (it.depth < 0.1)
            continue;
        const V3 q = it.pos - cam.pos;
        const double lateral = dot(q, right);
        const double sx = kRW * 0.5 + cam.focal * lateral / it.depth;
        const double sy = cam.horizon - (it.pos.z - cam.pos.z) * cam.focal / it.depth;
        // Radius in rendered pixels. A size of 0.11 at depth 4 with focal 581.8 gives 16, about 5
        // pixels in the output. dx and dy below are in units of this radius, so the shapes do not
        // depend on distance.
        const double rad = it.size * cam.focal / it.depth;
        const double reach = it.kind == SpriteKind::Flare ? rad * 3.0 : rad * 1.8;
        const int x0 = std::max(0, ifloor(sx - reach));
        const int x1 = std::min(kRW - 1, ifloor(sx + reach));
        const int y0 = std::max(0, ifloor(sy - reach));
        const int y1 = std::min(kRH - 1, ifloor(sy + reach));
        // One light value for the whole sprite, taken as if it faced the camera. Only the health
        // and ammo boxes use it; orbs and flares look the same in the dark.
        const V3 lit = it.kind == SpriteKind::Flare
                           ? V3{1, 1, 1}
                           : lightAt(sc, it.pos, normalize(cam.pos - it.pos));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double dx = (x + 0.5 - sx) / rad;
                const double dy = (y + 0.5 - sy) / rad;
                const double r2 = dx * dx + dy * dy;
                // A tolerance of one radius keeps an item standing on a floor or close to a wall
                // from being cut by that surface. Flares use a tighter limit of 0.05.
                const bool hidden = fr.z(x, y) < it.depth - it.size;
                V3 &px = fr.at(x, y);
                switch (it.kind) {
                case SpriteKind::Flare: {
                    if (fr.z(x, y) < it.depth - 0.05)
                        break;
                    // The subtracted term is the glow at three radii, where r2 is 9. The halo so
                    // reaches zero exactly at the edge of the painted square and leaves no visible
                    // box.
                    const double g = 1.0 / (1.0 + r2 * 6.0) - 1.0 / (1.0 + 9.0 * 6.0);
                    const double core = r2 < 0.08 ? 1.0 : 0.0;
                    if (g > 0.0)
                        px = px + it.color * (g * 0.35) + V3{1, 1, 1} * (core * 0.8);
                    break;
                }
                case SpriteKind::Orb:
                case SpriteKind::Armor: {
                    // Same idea as for flares, with 3.24 as the square of the 1.8 radii this kind
                    // reaches.
                    const double halo = 0.5 / (1.0 + r2 * 4.0) - 0.5 / (1.0 + 3.24 * 4.0);
                    if (r2 < 1.0 && !hidden) {
                        // Treats the disc as the front of a ball and works out the normal's part
                        // towards the viewer. dy grows downwards, so the minus signs put the light
                        // at the upper left. At the centre diff is 0.35 + 0.65 * 0.7 = 0.805.
                        const double nz = std::sqrt(1.0 - r2);
                        const double diff = clamp01(0.35 + 0.65 * (nz * 0.7 - dx * 0.3 - dy * 0.4));
                        const double specular = clamp01(
                            1.0 - ((dx + 0.35) * (dx + 0.35) + (dy + 0.4) * (dy + 0.4)) * 8.0);
                        px = it.color * (0.25 + 0.9 * diff) + V3{1, 1, 1} * (specular * 0.7);
                        if (it.kind == SpriteKind::Armor && std::abs(dx) < 0.55 &&
                            std::abs(dy + 0.05) < 0.2)
                            px = px * 0.55;
                    } else if (!hidden && halo > 0.0) {
                        px = px + it.color * halo;
                    }
                    break;
                }
                case SpriteKind::Health:
                case SpriteKind::Ammo: {
                    if (hidden)
                        break;
                    const double ax = std::abs(dx);
                    const double ay = std::abs(dy);
                    const double bw = it.kind == SpriteKind::Health ? 1.0 : 1.3;
                    if (ax < bw && ay < 0.75) {
                        V3 base = it.kind == SpriteKind::Health ? rgb(235, 235, 230) : it.color;
                        // Fades from 1.1 at the top of the box to 0.575 at the bottom. The tests
                        // after it work in sequence: a lighter lid, dark edges, and then the cross
                        // or band, which replaces the colour altogether.
                        const double shadeY = 1.1 - 0.35 * (dy + 0.75);
                        V3 c = mul(base, lit) * shadeY + base * 0.12;
                        if (dy < -0.3)
                            c = c * 1.35;
                        if (ax > bw - 0.12 || ay > 0.63)
                            c = c * 0.55;
                        if (it.kind == SpriteKind::Health &&
                            ((ax < 0.18 && ay < 0.55) || (ay < 0.18 && ax < 0.55)))
                            c = mul(rgb(220, 30, 30), lit) * 1.2 + rgb(60, 0, 0);
                        if (it.kind == SpriteKind::Ammo && ay < 0.12)
                            c = mul(rgb(210, 180, 60), lit) * 1.1;
                        px = c;
                        fr.z(x, y) = it.depth;
                    }
                    break;
                }
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// HUD (drawn at output resolution)

using Image = std::vector<std::array<std::uint8_t, 3>>; // R, G, B per pixel, top row first

constexpr std::array<std::uint16_t, 10> kDigits = {
    // 3 x 5 pixels, rows top to bottom, 3 bits a row (bit 2 = left)
    0x7B6F, // 0: 111 101 101 101 111
    0x2C97, // 1: 010 110 010 010 111
    0x73E7, // 2: 111 001 111 100 111
    0x73CF, // 3: 111 001 111 001 111
    0x5BC9, // 4: 101 101 111 001 001
    0x79CF, // 5: 111 100 111 001 111
    0x79EF, // 6: 111 100 111 101 111
    0x7249, // 7: 111 001 001 001 001
    0x7BEF, // 8: 111 101 111 101 111
    0x7BCF, // 9: 111 101 111 001 111
};

// Mixes a colour into the finished 8-bit image with opacity a. The colour is in display values,
// not linear light. Pixels outside the image are ignored, so the HUD shapes need no clipping of
// their own. Adding 0.5 rounds, and the limit of 255 keeps the cast in range.
void blend(Image &img, int x, int y, V3 c, double a)
{
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
        return;
    auto &px = img[static_cast<std::size_t>(y * kWidth + x)];
    for (std::size_t i = 0; i < 3; ++i) {
        const double ch = i == 0 ? c.x : (i == 1 ? c.y : c.z);
        const double v = px[i] * (1.0 - a) + 255.0 * clamp01(ch) * a;
        px[i] = static_cast<std::uint8_t>(std::min(255.0, v + 0.5));
    }
}

// Draws a number at double size: 6 x 10 pixels per digit, 8 from one digit to the next. The value
// must not be negative, as a minus sign has no entry in kDigits.
void drawNumber(Image &img, int x, int y, int value, V3 c)
{
    const std::string s = std::to_string(value);
    for (char ch : s) {
        const std::uint16_t g = kDigits[static_cast<std::size_t>(ch - '0')];
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 3; ++col)
                if ((g >> (14 - r * 3 - col)) & 1U)
                    for (int sy = 0; sy < 2; ++sy)
                        for (int sx = 0; sx < 2; ++sx) {
                            blend(img, x + col * 2 + sx + 1, y + r * 2 + sy + 1, {0, 0, 0}, 0.6);
                            blend(img, x + col * 2 + sx, y + r * 2 + sy, c, 0.95);
                        }
        x += 8;
    }
}

// The player's weapon in the lower right, a few shaded quads, tinted by the light of the place.
struct P2 {
    double x;
    double y;
};

// Takes the side of the point relative to each edge and accepts it if no two edges disagree. That
// works for both directions of winding but only for convex shapes. A point exactly on an edge's
// line counts for neither side.
bool insideQuad(const std::array<P2, 4> &q, double x, double y)
{
    int pos = 0;
    int neg = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const P2 a = q[i];
        const P2 b = q[(i + 1) % 4];
        const double cr = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        if (cr > 0.0)
            ++pos;
        else if (cr < 0.0)
            ++neg;
    }
    return pos == 0 || neg == 0;
}

// Fills a convex quad with smooth edges straight onto the output image. It runs after
// supersampling, so it does its own: 4 x 4 samples per pixel, and 8 of 16 inside give an opacity
// of 0.5.
void fillQuad(Image &img, const std::array<P2, 4> &q, V3 base, V3 light, double sheen)
{
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const P2 &p : q) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (int y = std::max(0, ifloor(minY)); y <= std::min(kHeight - 1, ifloor(maxY)); ++y) {
        for (int x = std::max(0, ifloor(minX)); x <= std::min(kWidth - 1, ifloor(maxX)); ++x) {
            int cover = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (insideQuad(q, x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0))
                        ++cover;
            if (cover == 0)
                continue;
            // Position across the bounding box, 0 at its left and 1 at its right. The small addend
            // avoids a division by zero for a quad without width. Shade peaks at 0.35, and the
            // sheen is a narrow streak round 0.3.
            const double across = (x - minX) / (maxX - minX + 1e-9);
            const double band = 1.0 - std::abs(across - 0.35) * 2.2;
            const double shade =
                0.45 + 0.4 * clamp01(band) + sheen * clamp01(1.0 - std::abs(across - 0.3) * 12.0);
            V3 c = mul(base, light) * shade;
            // base and light are linear while blend expects display values, hence the roots.
            c = {std::sqrt(clamp01(c.x)), std::sqrt(clamp01(c.y)), std::sqrt(clamp01(c.z))};
            blend(img, x, y, c, cover / 16.0);
        }
    }
}

void drawWeapon(const Scene &sc, Image &img)
{
    // A rough tint for the whole weapon: every light counts the same, wherever it is. The clamp to
    // 0.2..1.1 keeps the weapon visible in the darkest arena and from washing out in the
    // brightest. Quads drawn later cover earlier ones, so their order matters.
    V3 light = sc.ambient * 2.0 + sc.sunColor * 0.45;
    for (const Light &l : sc.lights)
        light += l.color * 0.06;
    light = {std::clamp(light.x, 0.2, 1.1), std::clamp(light.y, 0.2, 1.1),
             std::clamp(light.z, 0.2, 1.1)};
    const V3 top = rgb(150, 154, 165);
    const V3 side = rgb(80, 82, 92);
    const V3 dark = rgb(45, 46, 52);
    // barrel: its top and its right side, running to the muzzle below the crosshair
    fillQuad(img, {{{158, 192}, {186, 192}, {153, 131}, {147, 131}}}, top, light, 0.45);
    fillQuad(img, {{{186, 192}, {204, 192}, {158, 132}, {153, 131}}}, side, light, 0.1);
    fillQuad(img, {{{146, 132}, {159, 132}, {158, 127}, {147, 127}}}, dark, light, 0.0);
    // receiver: top and side
    fillQuad(img, {{{150, 192}, {210, 192}, {194, 170}, {166, 170}}}, side, light, 0.25);
    fillQuad(img, {{{210, 192}, {232, 192}, {210, 168}, {194, 170}}}, dark, light, 0.05);
    // The small panel in the HUD colour gets a fixed light instead of the scene's, so it looks lit
    // in dark arenas too.
    fillQuad(img, {{{172, 176}, {190, 176}, {186, 171}, {174, 171}}}, sc.hud, {1.4, 1.4, 1.4}, 0.0);
}

void drawHud(const Scene &sc, Image &img)
{
    drawWeapon(sc, img);
    const V3 c = sc.hud;
    // crosshair
    const int cx = kWidth / 2;
    const int cy = kHeight / 2;
    // Starting at 2 leaves a gap of three pixels in the middle, so the aimed-at spot stays
    // visible.
    for (int i = 2; i <= 5; ++i) {
        blend(img, cx - i, cy, c, 0.85);
        blend(img, cx + i, cy, c, 0.85);
        blend(img, cx, cy - i, c, 0.85);
        blend(img, cx, cy + i, c, 0.85);
    }
    // panels
    for (int y = kHeight - 17; y < kHeight - 3; ++y) {
        for (int x = 3; x < 52; ++x)
            blend(img, x, y, {0.02, 0.02, 0.03}, 0.45);
        for (int x = kWidth - 52; x < kWidth - 3; ++x)
            blend(img, x, y, {0.02, 0.02, 0.03}, 0.45);
    }
    // health cross
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if ((x >= 3 && x <= 5) || (y >= 3 && y <= 5))
                blend(img, 6 + x, kHeight - 15 + y, {0.9, 0.15, 0.1}, 0.9);
    drawNumber(img, 20, kHeight - 15, sc.health, c);
    // ammo: three little shells
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 2; ++x)
                blend(img, kWidth - 49 + k * 3 + x, kHeight - 15 + y,
                      y < 3 ? V3{0.85, 0.7, 0.3} : V3{0.7, 0.5, 0.2}, 0.9);
    drawNumber(img, kWidth - 36, kHeight - 15, sc.ammo, c);
    // frags, top right
    for (int y = 3; y < 17; ++y)
        for (int x = kWidth - 30; x < kWidth - 3; ++x)
            blend(img, x, y, {0.02, 0.02, 0.03}, 0.4);
    drawNumber(img, kWidth - 27, 5, sc.frags, c);
}

// ---------------------------------------------------------------------------------------------
// Putting a picture together

Image render(const Scene &sc)
{
    Camera cam;
    cam.pos = sc.camPos;
    cam.dir = normalize(V3{sc.camDir.x, sc.camDir.y, 0.0});
    cam.plane = V3{-cam.dir.y, cam.dir.x, 0.0} * sc.fovScale;
    // The y axis of the grid points "down" the page, so the camera's right is (-dir.y, dir.x).
    cam.focal = (kRW * 0.5) / sc.fovScale;
    // A positive pitch moves the horizon up and so looks down. A pitch of 4 puts it at row 288 -
    // 12 = 276.
    cam.horizon = kRH * 0.5 - sc.pitch * kSuper;
    Frame fr;
    for (int x = 0; x < kRW; ++x)
        drawColumn(sc, cam, fr, x);
    drawSprites(sc, cam, fr);

    // An ordered 4 x 4 threshold pattern. It shifts each pixel by between -0.47 and +0.47 of a
    // display step before rounding, which breaks up bands in dark gradients without needing random
    // numbers.
    static constexpr std::array<double, 16> kBayer = {0, 8,  2, 10, 12, 4, 14, 6,
                                                      3, 11, 1, 9,  15, 7, 13, 5};
    Image img(static_cast<std::size_t>(kWidth * kHeight));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            V3 sum;
            for (int sy = 0; sy < kSuper; ++sy)
                for (int sx = 0; sx < kSuper; ++sx)
                    sum += fr.at(x * kSuper + sx, y * kSuper + sy);
            // Averaging happens in linear light, before the square root, so edges between bright
            // and dark blend as light does.
            sum = sum * (1.0 / (kSuper * kSuper));
            const double dither =
                (kBayer[static_cast<std::size_t>((y & 3) * 4 + (x & 3))] + 0.5) / 16.0 - 0.5;
            auto &px = img[static_cast<std::size_t>(y * kWidth + x)];
            const std::array<double, 3> ch = {sum.x, sum.y, sum.z};
            for (std::size_t i = 0; i < 3; ++i) {
                // soft shoulder above 0.8, then gamma 2 back to display values
                double v = ch[i];
                // Leaves values up to 0.8 alone and bends the rest towards 1 without reaching it:
                // 1.0 becomes 0.9. The slope is 1 at the joint, so no edge shows there, and strong
                // lamps keep some of their colour.
                if (v > 0.8)
                    v = 0.8 + 0.2 * (1.0 - 1.0 / (1.0 + (v - 0.8) * 5.0));
                const double out = std::sqrt(clamp01(v)) * 255.0 + dither;
                px[i] = static_cast<std::uint8_t>(std::clamp(std::floor(out + 0.5), 0.0, 255.0));
            }
        }
    }
    drawHud(sc, img);
    return img;
}

// Writes the low 16 bits, low byte first, as the bitmap format requires, and ignores higher bits.
// put32 builds on it: 147510 is 0x24036 and comes out as 36 40 02 00.
void put16(std::vector<std::uint8_t> &b, std::uint32_t v)
{
    b.push_back(static_cast<std::uint8_t>(v & 0xffU));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xffU));
}
void put32(std::vector<std::uint8_t> &b, std::uint32_t v)
{
    put16(b, v & 0xffffU);
    put16(b, v >> 16);
}

// Serializes the image into one buffer: 14 bytes of file header, 40 of information header, then
// the pixels. The static checks tie the sizes to kWidth and kHeight, because the row loop writes
// no fill bytes and a row length not divisible by 4 would need them.
std::vector<std::uint8_t> encodeBmp(const Image &img)
{
    constexpr std::uint32_t rowBytes = kWidth * 3;
    constexpr std::uint32_t fileSize = 54 + rowBytes * kHeight;
    static_assert(fileSize == 147510, "each screenshot is 147,510 bytes");
    static_assert(rowBytes % 4 == 0, "no fill bytes at row ends");
    std::vector<std::uint8_t> b;
    b.reserve(fileSize);
    b.push_back('B');
    b.push_back('M');
    put32(b, fileSize);
    put16(b, 0);
    put16(b, 0);
    put32(b, 54); // offset of the pixel data
    put32(b, 40); // size of the information header
    put32(b, kWidth);
    put32(b, kHeight); // positive: bottom row first
    put16(b, 1);       // planes
    put16(b, 24);      // bits per pixel
    put32(b, 0);       // compression: none
    put32(b, 0);       // size of the pixel data: follows from the dimensions
    put32(b, 0);       // horizontal resolution
    put32(b, 0);       // vertical resolution
    put32(b, 0);       // colours used
    put32(b, 0);       // important colours
    // The image is stored top row first and in R, G, B, the file bottom row first and in B, G, R,
    // so both orders are reversed here.
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto &px = img[static_cast<std::size_t>(y * kWidth + x)];
            b.push_back(px[2]);
            b.push_back(px[1]);
            b.push_back(px[0]);
        }
    }
    return b;
}

// ---------------------------------------------------------------------------------------------
// The nine arenas

Surface surf(Mat m, V3 a, V3 b = {}, double scale = 1.0, V3 emit = {})
{
    Surface s;
    s.mat = m;
    s.a = a;
    s.b = b;
    s.scale = scale;
    s.emit = emit;
    return s;
}

// A block from the floor up to zhi with one surface on all sides. It ends a ray's walk only when
// zhi reaches the scene's topZ. The ceiling is closed; scenes under a sky set open themselves.
Cell wall(const Surface &side, double zhi, const Surface &floor, const Surface &ceiling)
{
    Cell c;
    c.block = true;
    c.zlo = 0.0;
    c.zhi = zhi;
    c.side = side;
    c.top = side;
    c.under = side;
    c.floor = floor;
    c.ceiling = ceiling;
    return c;
}

Cell room(const Surface &floor, const Surface &ceiling)
{
    Cell c;
    c.floor = floor;
    c.ceiling = ceiling;
    return c;
}

// A block between any two heights. With zlo above 0 it becomes a beam, an arch or a low ceiling
// that can be looked under; with zlo at 0 it is a step or a crate.
Cell block(const Surface &side, const Surface &top, double zlo, double zhi, const Surface &floor,
           const Surface &ceiling)
{
    Cell c = wall(side, zhi, floor, ceiling);
    c.zlo = zlo;
    c.top = top;
    c.under = side;
    return c;
}

// Stores a copy, so flags such as open must be set on the cell before the call. The character must
// be plain ASCII, as it is the index into 128 entries.
void set(Scene &sc, char ch, const Cell &c)
{
    sc.legend[static_cast<std::size_t>(ch)] = c;
}

void addLight(Scene &sc, V3 pos, V3 color, double radius, double glow)
{
    Light l;
    l.pos = pos;
    l.color = color;
    l.radius = radius;
    l.glow = glow;
    sc.lights.push_back(l);
}

void addPillar(Scene &sc, double x, double y, double r, double zlo, double zhi, const Surface &side,
               const Surface &top)
{
    Pillar p;
    p.x = x;
    p.y = y;
    p.r = r;
    p.zlo = zlo;
    p.zhi = zhi;
    p.side = side;
    p.top = top;
    sc.pillars.push_back(p);
}

void addSprite(Scene &sc, V3 pos, double size, SpriteKind kind, V3 color)
{
    Sprite s;
    s.pos = pos;
    s.size = size;
    s.kind = kind;
    s.color = color;
    sc.sprites.push_back(s);
}

// 1. DM-Korvath: the dark one. A black corridor opens on a hall lit only in pools: a blue
// light over the centre pedestal, two lamps far off, ambush corners in the dark between.
Scene korvath()
{
    // World coordinates follow the grid: x is the column, y the row counted from the top, and each
    // character covers one unit. The camera of every arena looks mainly towards smaller y, up the
    // page.
    Scene sc;
    sc.seed = 11;
    sc.ceilZ = 1.8;
    sc.topZ = 1.8;
    const Surface w = surf(Mat::Stone, rgb(105, 100, 118), rgb(35, 33, 40), 1.0);
    const Surface t = surf(Mat::Tech, rgb(80, 85, 100), rgb(20, 22, 28), 0.9, rgb(50, 120, 255));
    const Surface g = surf(Mat::Grate, rgb(95, 95, 110), rgb(20, 20, 25), 1.0);
    const Surface fl = surf(Mat::Tile, rgb(85, 82, 95), rgb(25, 25, 30), 1.0);
    const Surface c = surf(Mat::Metal, rgb(50, 50, 62), rgb(15, 15, 20), 1.0);
    const Surface col = surf(Mat::Metal, rgb(90, 90, 108), rgb(25, 25, 32), 0.5);
    set(sc, '#', wall(w, 1.8, fl, c));
    set(sc, 'T', wall(t, 1.8, fl, c));
    set(sc, '.', room(fl, c));
    set(sc, ',', room(g, c));
    set(sc, 'L', block(w, w, 1.2, 1.8, fl, c)); // low ceiling of the corridor
    sc.grid = {
        "################", "#..#TT####TT#..#", "#..............#", "#..............#",
        "#..............#", "##.....,,.....##", "##....,,,,....##", "##.....,,.....##",
        "#..............#", "#..............#", "#..............#", "#######LL#######",
        "#######LL#######", "#######LL#######", "################",
    };
    sc.ambient = rgb(16, 16, 24);
    addLight(sc, {8.0, 6.5, 1.6}, rgb(120, 150, 255) * 4.0, 1.8, 0.06);
    // A radius of 0.9 lets the light reach 2.7 units in a hall 14 units wide, so the space between
    // the lamps stays dark.
    addLight(sc, {2.5, 1.3, 1.2}, rgb(255, 130, 60) * 2.5, 0.9, 0.05);
    addLight(sc, {13.5, 1.3, 1.2}, rgb(255, 130, 60) * 2.5, 0.9, 0.05);
    addLight(sc, {14.7, 7.0, 1.1}, rgb(255, 120, 55) * 2.0, 0.8, 0.05);
    addLight(sc, {9.6, 1.3, 1.45}, rgb(90, 130, 255) * 1.5, 0.7, 0.04);
    const Surface pil = surf(Mat::Stone, rgb(100, 96, 112), rgb(30, 30, 36), 0.6);
    addPillar(sc, 4.5, 4.0, 0.38, 0.0, 1.8, pil, c);
    addPillar(sc, 11.5, 4.0, 0.38, 0.0, 1.8, pil, c);
    addPillar(sc, 4.5, 9.0, 0.38, 0.0, 1.8, pil, c);
    addPillar(sc, 11.5, 9.0, 0.38, 0.0, 1.8, pil, c);
    addPillar(sc, 8.0, 6.5, 0.55, 0.0, 0.2, col,
              surf(Mat::Pad, rgb(40, 40, 50), rgb(20, 30, 60), 1.0, rgb(60, 140, 255)));
    addSprite(sc, {8.0, 6.5, 0.4}, 0.11, SpriteKind::Orb, rgb(80, 170, 255));
    addSprite(sc, {2.6, 2.3, 0.08}, 0.07, SpriteKind::Ammo, rgb(90, 110, 60));
    // Health boxes are drawn in fixed white and red, so the colour given here has no effect.
    addSprite(sc, {13.3, 2.5, 0.08}, 0.07, SpriteKind::Health, {});
    sc.camPos = {5.6, 10.6, 0.5};
    sc.camDir = {0.45, -1.0, 0.0};
    sc.pitch = -3.0;
    sc.fog = rgb(2, 2, 6);
    sc.fogDist = 11.0;
    sc.health = 87;
    sc.ammo = 34;
    sc.frags = 3;
    sc.hud = {0.45, 0.6, 1.0};
    return sc;
}

// 2. DM-Brimwold: the harbour town of another game. A cobbled yard at dusk between stone and
// timber houses; two arches always open, one to each side, to run or to get behind the enemy.
Scene brimwold()
{
    Scene sc;
    sc.seed = 22;
    sc.ceilZ = 2.4;
    sc.topZ = 2.4;
    const Surface cob = surf(Mat::Stone, rgb(120, 112, 100), rgb(60, 55, 50), 0.45);
    const Surface st = surf(Mat::Stone, rgb(150, 135, 115), rgb(70, 62, 55), 0.8);
    const Surface br = surf(Mat::Brick, rgb(150, 90, 70), rgb(95, 85, 75), 0.55);
    const Surface tim = surf(Mat::Wood, rgb(110, 80, 55), rgb(40, 28, 20), 0.8);
    const Surface crate = surf(Mat::Crate, rgb(150, 115, 70), rgb(90, 65, 40), 0.5);
    const Surface water = surf(Mat::Water, rgb(25, 45, 60), {}, 1.0, rgb(70, 90, 110));
    Cell yard = room(cob, cob);
    // Every cell of an outdoor arena is marked open, walls included. A closed wall cell would show
    // a ceiling above a wall lower than ceilZ, and solidAt would let that ceiling block the sun.
    yard.open = true;
    Cell quay = room(water, cob);
    quay.open = true;
    Cell stoneW = wall(st, 2.4, cob, cob);
    stoneW.open = true;
    // Lower than topZ, so rays go on behind the brick and timber houses and anything taller there
    // shows above them.
    Cell brickW = wall(br, 2.0, cob, cob);
    brickW.open = true;
    Cell timberW = wall(tim, 2.2, cob, cob);
    timberW.open = true;
    // Starts at 1.35, well above the eye at 0.5, so the way beneath stays open. The two lanterns
    // hang at 1.25, just in front of the arches.
    Cell arch = block(st, st, 1.35, 2.4, cob, cob);
    arch.open = true;
    Cell box = block(crate, crate, 0.0, 0.45, cob, cob);
    box.open = true;
    Cell box2 = block(crate, crate, 0.0, 0.9, cob, cob);
    box2.open = true;
    set(sc, '#', stoneW);
    set(sc, 'b', brickW);
    set(sc, 'W', timberW);
    set(sc, '.', yard);
    set(sc, '~', quay);
    set(sc, 'A', arch);
    set(sc, 'c', box);
    set(sc, 'C', box2);
    sc.grid = {
        "##############", "##~~~~~~~~~~##", "##~~~~~~~~~~##", "##....##....##", "##bbAbbbbAbb##",
        "#W..........W#", "#W..........W#", "#b.......cC.b#", "#b........c.b#", "#W..........W#",
        "#W..........W#", "#bbbb....bbbb#", "#####....#####", "##############",
    };
    sc.sky = Sky::Dusk;
    sc.skyTop = rgb(40, 50, 95);
    sc.skyHorizon = rgb(235, 140, 90);
    sc.sunDir = normalize(V3{-0.7, 0.6, 0.35});
    sc.sunColor = rgb(255, 165, 105) * 1.2;
    sc.ambient = rgb(85, 80, 110);
    addLight(sc, {4.5, 5.25, 1.25}, rgb(255, 170, 80) * 1.6, 0.8, 0.05);
    addLight(sc, {9.5, 5.25, 1.25}, rgb(255, 170, 80) * 1.6, 0.8, 0.05);
    addLight(sc, {2.25, 8.0, 1.3}, rgb(255, 160, 70) * 1.4, 0.8, 0.05);
    addLight(sc, {11.75, 6.0, 1.3}, rgb(255, 160, 70) * 1.4, 0.8, 0.05);
    addSprite(sc, {9.6, 8.3, 0.1}, 0.08, SpriteKind::Health, {});
    addSprite(sc, {4.5, 3.6, 0.35}, 0.1, SpriteKind::Armor, rgb(240, 200, 60));
    sc.camPos = {6.4, 10.9, 0.5};
    sc.camDir = {0.12, -1.0, 0.0};
    sc.pitch = 4.0;
    sc.fog = rgb(150, 110, 100);
    sc.fogDist = 30.0;
    sc.health = 100;
    sc.ammo = 25;
    sc.frags = 7;
    sc.hud = {1.0, 0.8, 0.35};
    return sc;
}

// 3. DM-Tessary: a very small map. One tight room round a thick column, a ledge and a lift of
// light; a name from the same game again.
Scene tessary()
{
    Scene sc;
    sc.seed = 33;
    sc.ceilZ = 1.5;
    sc.topZ = 1.5;
    const Surface pl = surf(Mat::Plaster, rgb(150, 175, 140), rgb(70, 95, 75), 1.0);
    const Surface tile = surf(Mat::Tile, rgb(150, 160, 130), rgb(60, 65, 55), 1.0);
    const Surface ceil = surf(Mat::Concrete, rgb(120, 125, 115), rgb(90, 95, 85), 1.0);
    const Surface ledge = surf(Mat::Metal, rgb(110, 120, 105), rgb(40, 45, 40), 0.5);
    set(sc, '#', wall(pl, 1.5, tile, ceil));
    set(sc, '.', room(tile, ceil));
    set(sc, 'l',
        block(ledge, surf(Mat::Grate, rgb(120, 125, 110), rgb(30, 35, 30), 1.0), 0.0, 0.4, tile,
              ceil));
    set(sc, 'L', block(pl, pl, 1.05, 1.5, tile, ceil));
    sc.grid = {
        "#########", "#lll.lll#", "#.......#", "#.......#", "L.......L",
        "#.......#", "#.......#", "####.####", "####.####", "#########",
    };
    sc.ambient = rgb(60, 66, 60);
    addLight(sc, {2.5, 3.0, 1.4}, rgb(230, 255, 220) * 1.6, 1.4, 0.05);
    addLight(sc, {6.5, 3.0, 1.4}, rgb(230, 255, 220) * 1.6, 1.4, 0.05);
    addLight(sc, {4.5, 6.3, 1.4}, rgb(230, 255, 220) * 1.0, 1.0, 0.04);
    addPillar(sc, 4.5, 4.2, 0.55, 0.0, 1.5,
              surf(Mat::Stone, rgb(140, 150, 130), rgb(60, 65, 55), 0.6), ceil);
    addSprite(sc, {4.5, 1.5, 0.62}, 0.1, SpriteKind::Armor, rgb(240, 190, 50));
    addSprite(sc, {1.7, 5.8, 0.1}, 0.08, SpriteKind::Ammo, rgb(70, 100, 70));
    sc.camPos = {2.0, 6.5, 0.5};
    sc.camDir = {0.42, -1.0, 0.0};
    // Widens the view for the small room: the focal length drops from 581.8 to 512 rendered
    // pixels.
    sc.fovScale = 0.75;
    sc.pitch = 3.0;
    sc.health = 64;
    sc.ammo = 12;
    sc.frags = 1;
    sc.hud = {0.6, 1.0, 0.5};
    return sc;
}

// 4. DM-Vorlund: a very old map. Coarse point-sampled textures, brown stone and wood, flat
// lighting, a raised platform and crates, as maps looked when it was made.
Scene vorlund()
{
    Scene sc;
    sc.seed = 44;
    sc.ceilZ = 1.7;
    sc.topZ = 1.7;
    Surface br = surf(Mat::Brick, rgb(140, 95, 60), rgb(80, 65, 50), 1.5);
    // Twelve samples per world unit on bricks stretched by 1.5 leave 9 samples for the length of a
    // brick, which makes the blocky look.
    br.texels = 12;
    Surface fl = surf(Mat::Stone, rgb(120, 105, 80), rgb(60, 50, 40), 0.7);
    fl.texels = 16;
    Surface ce = surf(Mat::Wood, rgb(110, 80, 50), rgb(50, 35, 20), 1.0);
    ce.texels = 16;
    Surface plat = surf(Mat::Metal, rgb(120, 110, 90), rgb(50, 45, 35), 0.5);
    plat.texels = 16;
    Surface crate = surf(Mat::Crate, rgb(160, 120, 60), rgb(90, 65, 30), 0.5);
    crate.texels = 16;
    set(sc, '#', wall(br, 1.7, fl, ce));
    set(sc, '.', room(fl, ce));
    set(sc, 'p', block(plat, fl, 0.0, 0.35, fl, ce));
    set(sc, 'c', block(crate, crate, 0.0, 0.5, fl, ce));
    set(sc, 'L', block(br, br, 1.1, 1.7, fl, ce));
    sc.grid = {
        "#############", "#...........#", "#.ppppppppp.#", "#.ppppppppp.#",
        "#...........#", "#..c.....c..#", "#.cc.....cc.#", "#...........#",
        "#...........#", "#####...#####", "#####...#####", "#############",
    };
    sc.ambient = rgb(80, 70, 60);
    // With no glow this light has no visible lamp; it only fills the middle of the room.
    addLight(sc, {6.5, 4.5, 1.5}, rgb(255, 230, 180) * 1.0, 2.0, 0.0);
    addLight(sc, {3.5, 1.2, 1.0}, rgb(255, 170, 90) * 1.6, 1.0, 0.05);
    addLight(sc, {9.5, 1.2, 1.0}, rgb(255, 170, 90) * 1.6, 1.0, 0.05);
    addLight(sc, {1.2, 7.0, 1.0}, rgb(255, 170, 90) * 1.2, 1.0, 0.05);
    addLight(sc, {11.8, 7.0, 1.0}, rgb(255, 170, 90) * 1.2, 1.0, 0.05);
    addSprite(sc, {6.5, 2.5, 0.55}, 0.1, SpriteKind::Orb, rgb(80, 220, 90));
    addSprite(sc, {3.6, 5.6, 0.1}, 0.08, SpriteKind::Health, {});
    sc.camPos = {6.9, 10.4, 0.5};
    sc.camDir = {-0.15, -1.0, 0.0};
    sc.health = 100;
    sc.ammo = 50;
    sc.frags = 0;
    sc.hud = {1.0, 0.85, 0.2};
    return sc;
}

// 5. DM-Mirrowen: a map to sneak in. Narrow passages of rock between ruined walls, open to a
// sky that (as the notes admit) looks poor: coarse bands and smeared blotches.
Scene mirrowen()
{
    Scene sc;
    sc.seed = 55;
    sc.ceilZ = 2.0;
    sc.topZ = 2.0;
    const Surface rock = surf(Mat::Rock, rgb(125, 115, 135), rgb(60, 55, 70), 1.2);
    const Surface ruin = surf(Mat::Stone, rgb(140, 130, 150), rgb(60, 55, 70), 0.8);
    const Surface ground = surf(Mat::Concrete, rgb(105, 100, 95), rgb(70, 80, 60), 1.5);
    Cell yard = room(ground, ground);
    yard.open = true;
    Cell rockW = wall(rock, 2.0, ground, ground);
    rockW.open = true;
    // At 1.3 the ruins stay under topZ, so the rock walls of height 2.0 behind them can be seen
    // over their tops.
    Cell ruinW = wall(ruin, 1.3, ground, ground);
    ruinW.open = true;
    Cell low = block(ruin, ruin, 0.0, 0.55, ground, ground);
    low.open = true;
    set(sc, '#', rockW);
    set(sc, 'r', ruinW);
    set(sc, '.', yard);
    set(sc, 'l', low);
    sc.grid = {
        "###############", "#.............#", "#....r...r....#", "#..r.r...r.r..#",
        "#..r...l...r..#", "#......l......#", "#rrr.......rrr#", "####r.....r####",
        "#####r...r#####", "######...######", "######...######", "######...######",
        "###############",
    };
    sc.sky = Sky::Poor;
    sc.skyTop = rgb(60, 40, 140);
    sc.skyHorizon = rgb(200, 120, 160);
    sc.sunDir = normalize(V3{0.8, 0.5, 0.5});
    sc.sunColor = rgb(230, 190, 210) * 0.9;
    sc.ambient = rgb(75, 62, 95);
    addLight(sc, {7.5, 9.5, 1.4}, rgb(255, 150, 90) * 1.2, 0.8, 0.04);
    addSprite(sc, {7.5, 4.0, 0.8}, 0.1, SpriteKind::Orb, rgb(255, 80, 200));
    sc.camPos = {7.2, 10.4, 0.5};
    sc.camDir = {0.12, -1.0, 0.0};
    sc.pitch = -5.0;
    sc.fog = rgb(120, 90, 140);
    sc.fogDist = 22.0;
    sc.health = 45;
    sc.ammo = 8;
    sc.frags = 5;
    sc.hud = {1.0, 0.5, 0.9};
    return sc;
}

// 6. DM-Ulmarine: plenty of ammunition and a moving brush. A sea-green pump hall with a lift
// caught half-way up its shaft and ammo boxes all round.
Scene ulmarine()
{
    Scene sc;
    sc.seed = 66;
    sc.ceilZ = 2.0;
    sc.topZ = 2.0;
    const Surface met = surf(Mat::Metal, rgb(70, 130, 125), rgb(25, 45, 45), 1.0);
    const Surface tech =
        surf(Mat::Tech, rgb(60, 115, 110), rgb(20, 40, 40), 1.0, rgb(60, 255, 210));
    const Surface fl = surf(Mat::Grate, rgb(90, 120, 115), rgb(20, 35, 35), 1.0);
    const Surface conc = surf(Mat::Concrete, rgb(90, 115, 110), rgb(60, 80, 70), 1.0);
    const Surface haz = surf(Mat::Hazard, rgb(230, 190, 40), rgb(30, 30, 30), 0.6);
    const Surface lift = surf(Mat::Grate, rgb(120, 130, 125), rgb(30, 40, 40), 1.0);
    const Surface shaft = surf(Mat::Water, rgb(10, 40, 45), {}, 1.0, rgb(30, 120, 110));
    set(sc, '#', wall(met, 2.0, conc, met));
    set(sc, 'T', wall(tech, 2.0, conc, met));
    set(sc, '.', room(conc, met));
    set(sc, ',', room(fl, met));
    set(sc, '_', room(shaft, met));
    set(sc, 'M', block(haz, lift, 0.62, 0.78, shaft, met)); // the lift, moving
    set(sc, 's', block(haz, fl, 0.0, 0.8, conc, met));      // the upper landing
    sc.grid = {
        "##############", "#ssss....ssss#", "#ssss....ssss#", "T............T", "#....,__,....#",
        "#....,MM,....#", "T....,MM,....T", "#....,__,....#", "#............#", "#............#",
        "######..######", "######..######", "##############",
    };
    sc.ambient = rgb(45, 70, 70);
    addLight(sc, {7.0, 6.0, 1.9}, rgb(150, 255, 230) * 2.0, 1.6, 0.06);
    addLight(sc, {1.4, 3.5, 1.4}, rgb(90, 255, 210) * 1.2, 0.9, 0.04);
    addLight(sc, {12.6, 3.5, 1.4}, rgb(90, 255, 210) * 1.2, 0.9, 0.04);
    addLight(sc, {3.0, 9.0, 1.6}, rgb(255, 200, 120) * 1.0, 1.0, 0.04);
    addLight(sc, {11.0, 9.0, 1.6}, rgb(255, 200, 120) * 1.0, 1.0, 0.04);
    const V3 ammoC = rgb(110, 150, 95);
    for (int i = 0; i < 3; ++i) {
        addSprite(sc, {4.7 + i * 0.4, 8.6, 0.07}, 0.07, SpriteKind::Ammo, ammoC);
        addSprite(sc, {8.5 + i * 0.4, 8.5, 0.07}, 0.07, SpriteKind::Ammo, ammoC);
        addSprite(sc, {4.4 + i * 0.5, 3.4, 0.07}, 0.07, SpriteKind::Ammo, ammoC);
        addSprite(sc, {8.6 + i * 0.5, 3.4, 0.07}, 0.07, SpriteKind::Ammo, ammoC);
    }
    addSprite(sc, {6.3, 9.6, 0.07}, 0.07, SpriteKind::Ammo, rgb(170, 90, 70));
    // The landing is 0.8 high, and the centre of the box lies one size, 0.07, above it. Boxes on
    // the floor use the same rule with z = 0.07.
    addSprite(sc, {2.5, 2.0, 0.87}, 0.07, SpriteKind::Ammo, ammoC);
    addSprite(sc, {11.5, 2.0, 0.87}, 0.07, SpriteKind::Ammo, ammoC);
    const Surface rail = surf(Mat::Metal, rgb(160, 170, 165), rgb(60, 60, 60), 0.3);
    // Four rails, one near each corner of the shaft, which spans x from 6 to 8 and y from 4 to 8.
    // With a radius of 0.06 they stay 0.02 clear of its left and right sides.
    for (const double rx : {5.92, 8.08})
        for (const double ry : {4.08, 7.92})
            addPillar(sc, rx, ry, 0.06, 0.0, 2.0, rail, rail);
    addSprite(sc, {7.0, 6.0, 0.95}, 0.1, SpriteKind::Orb, rgb(255, 210, 60));
    sc.camPos = {7.4, 11.2, 0.5};
    sc.camDir = {-0.2, -1.0, 0.0};
    sc.fog = rgb(20, 50, 50);
    sc.fogDist = 16.0;
    sc.health = 100;
    sc.ammo = 199;
    sc.frags = 9;
    sc.hud = {0.4, 1.0, 0.85};
    return sc;
}

// 7. DM-Fenwyrd: low polygon, the author's favourite. A few big flat-coloured shapes under a
// plain sky: simple to look at, steps and ledges that make it complex to play.
Scene fenwyrd()
{
    Scene sc;
    sc.seed = 77;
    sc.ceilZ = 3.0;
    sc.topZ = 2.6;
    // Takes one light value per wall face and per top, so shadows switch whole faces instead of
    // drawing edges across them. The ground is still lit pixel by pixel.
    sc.flatShade = true;
    auto flat = [](V3 c) { return surf(Mat::Flat, c); };
    const Surface ground = flat(rgb(150, 180, 120));
    Cell yard = room(ground, ground);
    yard.open = true;
    // Both helpers capture the ground surface by reference and set open before returning, so the
    // cells are complete when they reach set.
    auto wallCell = [&](V3 c, double h) {
        Cell w = wall(flat(c), h, ground, ground);
        w.open = true;
        return w;
    };
    auto step = [&](V3 side, V3 top, double h) {
        Cell w = block(flat(side), flat(top), 0.0, h, ground, ground);
        w.open = true;
        return w;
    };
    set(sc, '#', wallCell(rgb(200, 170, 130), 2.6));
    set(sc, 'o', wallCell(rgb(220, 120, 90), 2.6));
    set(sc, '.', yard);
    set(sc, '1', step(rgb(120, 150, 190), rgb(170, 200, 220), 0.3));
    set(sc, '2', step(rgb(120, 150, 190), rgb(170, 200, 220), 0.6));
    set(sc, '3', step(rgb(120, 150, 190), rgb(170, 200, 220), 0.9));
    set(sc, 'b', step(rgb(230, 200, 110), rgb(245, 225, 150), 1.2));
    sc.grid = {
        "##############", "#............#", "#..bbb...bbb.#", "#..bbb.......#", "#......o.....#",
        "#............#", "#.321.....1..#", "#.321.....2..#", "#.........3..#", "#............#",
        "#............#", "######...#####", "######...#####", "##############",
    };
    sc.sky = Sky::Pastel;
    sc.skyTop = rgb(110, 160, 230);
    sc.skyHorizon = rgb(230, 235, 240);
    sc.sunDir = normalize(V3{0.7, 0.45, 0.75});
    sc.sunColor = rgb(255, 245, 225) * 0.75;
    sc.ambient = rgb(120, 125, 145);
    addSprite(sc, {4.5, 3.0, 1.55}, 0.12, SpriteKind::Orb, rgb(255, 70, 70));
    sc.camPos = {7.2, 12.3, 0.5};
    sc.camDir = {-0.1, -1.0, 0.0};
    sc.pitch = 4.0;
    sc.health = 100;
    sc.ammo = 40;
    sc.frags = 12;
    sc.hud = {1.0, 1.0, 1.0};
    return sc;
}

// 8. DM-Glemmet: the author's first map reworked, about 300 brushes more. Beams, rows of
// columns, steps, trims and crates, and a lot of lights that could be better.
Scene glemmet()
{
    Scene sc;
    sc.seed = 88;
    sc.ceilZ = 2.0;
    sc.topZ = 2.0;
    const Surface br = surf(Mat::Brick, rgb(160, 110, 90), rgb(90, 80, 75), 0.8);
    const Surface met = surf(Mat::Metal, rgb(120, 120, 130), rgb(40, 40, 45), 0.5);
    const Surface tile = surf(Mat::Tile, rgb(150, 140, 125), rgb(60, 55, 50), 1.0);
    const Surface wood = surf(Mat::Wood, rgb(130, 95, 65), rgb(50, 35, 25), 1.0);
    const Surface crate = surf(Mat::Crate, rgb(150, 115, 70), rgb(85, 60, 35), 0.5);
    const Surface tech =
        surf(Mat::Tech, rgb(120, 115, 125), rgb(40, 38, 42), 1.0, rgb(255, 190, 110));
    set(sc, '#', wall(br, 2.0, tile, wood));
    set(sc, 'T', wall(tech, 2.0, tile, wood));
    set(sc, '.', room(tile, wood));
    set(sc, '=', block(met, met, 1.65, 2.0, tile, wood)); // a beam
    set(sc, 's', block(met, met, 0.0, 0.2, tile, wood));  // steps
    set(sc, 'S', block(met, met, 0.0, 0.4, tile, wood));
    set(sc, 'u', block(br, met, 0.0, 0.6, tile, wood)); // the upper floor
    set(sc, 'c', block(crate, crate, 0.0, 0.45, tile, wood));
    set(sc, 'L', block(br, br, 1.25, 2.0, tile, wood));
    sc.grid = {
        "################", "#uuuuuuuuuuuuuu#", "#uuuuuuuuuuuuuu#", "#uuuuSSSSSSuuuu#",
        "#....ssssss....#", "T..............T", "#===============", "#.c............#",
        "#.cc.........c.#", "T..............T", "#===============", "#..............#",
        "######L..L######", "######....######", "################",
    };
    sc.ambient = rgb(100, 92, 88);
    // Two rows of four lamps at x = 2.5, 6.16, 9.82 and 13.48.
    for (int i = 0; i < 4; ++i) {
        const double x = 2.5 + i * 3.66;
        addLight(sc, {x, 4.6, 1.55}, rgb(255, 220, 170) * 1.3, 1.0, 0.04);
        addLight(sc, {x, 8.5, 1.55}, rgb(255, 220, 170) * 1.3, 1.0, 0.04);
    }
    addLight(sc, {8.0, 7.6, 0.9}, rgb(255, 150, 60) * 1.0, 0.6, 0.0);
    // Two rows of five columns, 2.5 units apart from x = 3 to 13, each reaching the ceiling.
    for (int i = 0; i < 5; ++i) {
        addPillar(sc, 3.0 + i * 2.5, 5.6, 0.16, 0.0, 2.0, met, met);
        addPillar(sc, 3.0 + i * 2.5, 9.6, 0.16, 0.0, 2.0, met, met);
    }
    addPillar(sc, 8.0, 7.6, 0.4, 0.0, 0.3, met,
              surf(Mat::Pad, rgb(60, 60, 60), rgb(40, 30, 20), 1.0, rgb(255, 150, 60)));
    addSprite(sc, {8.0, 7.6, 0.55}, 0.1, SpriteKind::Orb, rgb(255, 150, 40));
    addSprite(sc, {8.0, 2.0, 0.7}, 0.08, SpriteKind::Health, {});
    sc.camPos = {6.9, 12.9, 0.5};
    sc.camDir = {0.2, -1.0, 0.0};
    sc.pitch = -2.0;
    sc.health = 73;
    sc.ammo = 61;
    sc.frags = 4;
    sc.hud = {1.0, 0.75, 0.4};
    return sc;
}

// 9. DM-Halvessa: low gravity in open space. Rock islands with metal decks float over nothing;
// a tall tower gives the sniping place; jump pads glow between them.
Scene halvessa()
{
    Scene sc;
    sc.seed = 99;
    sc.ceilZ = 10.0;
    // Higher than the tallest block, the tower with its top at 2.6, so no island ever ends a ray's
    // walk and the farther ones stay visible. Sun rays are followed up to height 4.
    sc.topZ = 3.0;
    const Surface rock = surf(Mat::Rock, rgb(120, 110, 125), rgb(55, 50, 65), 1.0);
    const Surface deck = surf(Mat::Metal, rgb(140, 145, 160), rgb(45, 48, 55), 1.0);
    const Surface pad = surf(Mat::Pad, rgb(60, 62, 70), rgb(30, 40, 70), 1.0, rgb(80, 160, 255));
    const Surface none = surf(Mat::Flat, {});
    // Builds an island as a floating block with nothing around it. Both zlo and zhi may be
    // negative, as there is no floor at 0. voidFloor lets the sky show below, and also keeps
    // solidAt from treating everything under height 0 as solid.
    auto isle = [&](const Surface &top, double zlo, double zhi) {
        Cell c = block(rock, top, zlo, zhi, none, none);
        c.open = true;
        c.voidFloor = true;
        return c;
    };
    // Even the blank character needs an entry: without one, the default cell would put a black
    // floor and a ceiling into empty space.
    Cell space = room(none, none);
    space.open = true;
    space.voidFloor = true;
    set(sc, ' ', space);
    set(sc, 'm', isle(deck, -0.9, 0.0));
    set(sc, 'p', isle(pad, -0.9, 0.0));
    set(sc, 'a', isle(deck, -0.2, 0.5));
    set(sc, 'b', isle(deck, 0.2, 1.0));
    set(sc, 'c', isle(surf(Mat::Tile, rgb(120, 125, 160), rgb(40, 42, 60), 1.0), -1.0, -0.3));
    set(sc, 't', isle(deck, -1.5, 2.6));
    set(sc, 'q', isle(pad, 0.2, 1.0));
    sc.grid = {
        "                    ", "           tt       ", "    bbb    tt       ",
        "    bqb        aa   ", "    bbb        aa   ", "                    ",
        "       ccc    bb    ", "  aa   ccc    bb    ", "  aa                ",
        "      mmpmm         ", "      mmmmm         ", "      mmmmm         ",
        "      mmmmm         ", "                    ",
    };
    sc.sky = Sky::Space;
    sc.skyTop = rgb(5, 5, 20);
    sc.skyHorizon = rgb(15, 10, 35);
    sc.sunDir = normalize(V3{-0.5, 0.4, 0.75});
    sc.sunColor = rgb(255, 245, 230) * 0.9;
    sc.ambient = rgb(50, 50, 80);
    addLight(sc, {8.5, 9.5, 0.3}, rgb(80, 160, 255) * 1.2, 0.8, 0.0);
    addLight(sc, {5.5, 3.5, 1.3}, rgb(80, 160, 255) * 1.2, 0.8, 0.05);
    addLight(sc, {11.9, 1.9, 2.9}, rgb(255, 80, 60) * 1.5, 0.5, 0.05);
    addSprite(sc, {16.0, 3.8, 0.85}, 0.1, SpriteKind::Orb, rgb(255, 230, 90));
    addSprite(sc, {8.5, 6.5, -0.1}, 0.1, SpriteKind::Orb, rgb(255, 230, 90));
    addSprite(sc, {2.9, 7.9, 0.62}, 0.08, SpriteKind::Ammo, rgb(120, 80, 160));
    sc.camPos = {8.3, 10.9, 0.5};
    sc.camDir = {0.06, -1.0, 0.0};
    sc.pitch = 4.0;
    sc.health = 100;
    sc.ammo = 20;
    sc.frags = 6;
    sc.hud = {0.6, 0.8, 1.0};
    return sc;
}

// The position in the list decides the file number, as main adds 1 to the index: korvath becomes
// map1 and halvessa map9.
std::vector<Scene> allScenes()
{
    return {korvath(),  brimwold(), tessary(), vorlund(), mirrowen(),
            ulmarine(), fenwyrd(),  glemmet(), halvessa()};
}

} // namespace

// Renders and writes the pictures one after another. Returns 2 for a wrong call and 1 at the first
// file that cannot be written; files finished before that stay in place. The directory has to
// exist, because opening a file does not create it.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: draw_screenshots <output directory>\n";
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<Scene> scenes = allScenes();
    for (std::size_t k = 0; k < scenes.size(); ++k) {
        const std::vector<std::uint8_t> bmp = encodeBmp(render(scenes[k]));
        const std::string path = dir + "/map" + std::to_string(k + 1) + ".bmp";
        // Binary mode matters on Windows, where text mode would insert a byte before every value
        // 10 in the pixel data.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bmp.data()),
                  static_cast<std::streamsize>(bmp.size()));
        out.close();
        // Checked after close, so a single test covers failures to open, to write and to flush the
        // last buffered bytes.
        if (!out) {
            std::cerr << "draw_screenshots: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
