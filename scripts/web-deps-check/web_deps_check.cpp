// Runs each library of the browser build a little, under node: a window and a GL context request
// (SDL's dummy video driver, node has no canvas), a WAV mixed by SDL_mixer and pulled through SDL's
// browser audio driver (node_audio.js stands in for the browser's audio), a glyph rendered by FreeType, a
// ball dropped on a floor by Bullet, a crowd agent walking a navigation mesh baked by Recast, a row kept in
// an SQLite file, a glTF read by tinygltf. Prints one line per check and exits 1 when any fails. Usage:
// web_deps_check.js <a TrueType font> <a writable folder>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <btBulletDynamicsCommon.h>
#include <emscripten.h>
#include <ft2build.h>
#include <sqlite3.h>
#include FT_FREETYPE_H

#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Raised by Report for each failed check and read once, at the end of main, to choose the exit
// code. A failure doesn't stop the checks that follow.
int failures = 0;

void Report(bool ok, const std::string& what, const std::string& detail = "") {
    std::printf("%s %s%s%s\n", ok ? "ok:    " : "FAILED:", what.c_str(), detail.empty() ? "" : ": ",
                detail.c_str());
    if (!ok) ++failures;
}

// SDL and SDL_mixer share one error string (Mix_GetError is SDL_GetError).
void ReportSdl(bool ok, const std::string& what) { Report(ok, what, ok ? "" : SDL_GetError()); }

// Only the video start and the plain window count as checks. The outcome of the GL attempt is
// printed as a note, because it depends on having a browser.
void CheckVideo() {
    ReportSdl(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0, "SDL video (dummy driver)");
    // SDL reads these attributes when it makes the window and context, so they come first. They
    // ask for OpenGL ES 3.0, the level that WebGL 2 is based on.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("check", 0, 0, 320, 200, SDL_WINDOW_OPENGL);
    if (window != nullptr) {
        SDL_GLContext context = SDL_GL_CreateContext(window);
        std::printf("note:   a GL context %s\n", context != nullptr ? "was made" : "needs a browser");
        if (context != nullptr) SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    } else {
        std::printf("note:   a GL window needs a browser (%s)\n", SDL_GetError());
    }
    // Without the OpenGL flag the dummy driver has no need of a canvas, so this window must
    // succeed.
    window = SDL_CreateWindow("check", 0, 0, 320, 200, 0);
    ReportSdl(window != nullptr, "SDL window");
    if (window != nullptr) SDL_DestroyWindow(window);
}

// A WAV file in memory: 16-bit mono at 22050 Hz, a tenth of a second of a tone.
std::vector<std::uint8_t> ToneWav() {
    // 22050 / 10 gives 2205 samples, and at two bytes each 4410 bytes of data.
    const std::uint32_t rate = 22050, samples = rate / 10, dataBytes = samples * 2;
    std::vector<std::uint8_t> wav;
    // Copies exactly four bytes, the length of a RIFF tag; this is why "fmt " carries a trailing
    // space.
    auto text = [&](const char* s) { wav.insert(wav.end(), s, s + 4); };
    // WAV numbers are little-endian, so the low byte goes first whatever the machine's own order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        wav.push_back(static_cast<std::uint8_t>(v));
        wav.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. With 4410 data bytes the field holds 4446 and the whole file is
    // 4454 bytes.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);        // the format's size
    u16(1);         // PCM
    u16(1);         // one channel
    u32(rate);      // frames a second
    u32(rate * 2);  // bytes a second
    u16(2);         // bytes a frame
    u16(16);        // bits a sample
    text("data");
    u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A step of 0.1 radian repeats about every 63 samples, near 351 Hz. The peak of 8000 is
        // about 0.24 of full scale, well above the 0.1 that CheckAudio looks for.
        const auto sample = static_cast<std::int16_t>(8000 * std::sin(i * 0.1));
        u16(static_cast<std::uint16_t>(sample));
    }
    return wav;
}

// Follows one sound from memory to the driver: decode, convert to the device's format, play, then
// pull the mix. If the device doesn't open, the steps that need it are skipped.
void CheckAudio() {
    ReportSdl(Mix_Init(MIX_INIT_OGG) == MIX_INIT_OGG, "SDL_mixer OGG (stb_vorbis)");
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        ReportSdl(false, "Mix_OpenAudio");
        return;
    }
    std::string decoders;
    for (int i = 0; i < Mix_GetNumChunkDecoders(); ++i)
        decoders += std::string(i ? " " : "") + Mix_GetChunkDecoder(i);
    Report(true, "Mix_OpenAudio", "decoders " + decoders);
    std::vector<std::uint8_t> wav = ToneWav();
    // SDL reads straight from wav's memory, so the vector must live through the load. The final 1
    // makes SDL_mixer close the reader, also when loading fails.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    // A tenth of a second at the device's 44100 Hz, 16-bit stereo, give or take the resampler.
    const int expected = 44100 / 10 * 4;
    // 4410 frames of 4 bytes make 17640, and the length may differ by less than 882. alen is
    // unsigned, so it is cast before subtracting to let a short result come out negative.
    ReportSdl(chunk != nullptr && std::abs(static_cast<int>(chunk->alen) - expected) < expected / 20,
              "WAV loaded and converted");
    if (chunk != nullptr) {
        // Channel -1 takes the first free one, and 0 loops plays the chunk once.
        ReportSdl(Mix_PlayChannel(-1, chunk, 0) >= 0, "WAV played");
        // The JavaScript side pulls the audio and hands back the loudest sample, so silence fails
        // the next check even though the play call succeeded.
        const double loudest = EM_ASM_DOUBLE({ return Module.pullAudio(); });
        Report(loudest > 0.1, "the mix reaches the audio driver",
               "loudest sample " + std::to_string(loudest));
        // Playback stops before the chunk's samples are freed, and chunks go before the device
        // closes.
        Mix_HaltChannel(-1);
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
}

// Each early return reports its failure after releasing what was opened so far. Returning the call
// to Report is allowed because both functions are void.
void CheckFreeType(const char* fontPath) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return Report(false, "FT_Init_FreeType");
    if (FT_New_Face(library, fontPath, 0, &face) != 0) {
        FT_Done_FreeType(library);
        return Report(false, "FreeType opens the font", fontPath);
    }
    // A width of 0 means the same as the height, so the letter is drawn at 32 pixels.
    // FT_LOAD_RENDER leaves an 8-bit grey bitmap in the face's glyph slot.
    bool drawn = FT_Set_Pixel_Sizes(face, 0, 32) == 0 && FT_Load_Char(face, 'A', FT_LOAD_RENDER) == 0;
    int inked = 0;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // drawn guards the loop, so the bitmap isn't read after a failed load. Rows are pitch bytes
    // apart, which can be more than the width. A pixel counts as inked when its coverage is over
    // 128 of 255.
    for (unsigned y = 0; drawn && y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x) inked += bitmap.buffer[y * bitmap.pitch + x] > 128;
    Report(drawn && inked > 20, "FreeType renders a glyph", std::to_string(inked) + " pixels inked");
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// The world keeps pointers to its parts and bodies without owning them. The parts are declared
// before it and so outlive it, but the bodies and shapes are declared after it and are destroyed
// first.
void CheckBullet() {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    btStaticPlaneShape floorShape(btVector3(0, 1, 0), 0);
    // A mass of 0 makes the body static, so gravity doesn't move the floor.
    btRigidBody floor(0, nullptr, &floorShape);
    world.addRigidBody(&floor);
    btSphereShape ballShape(0.5f);
    btVector3 inertia;
    ballShape.calculateLocalInertia(1, inertia);
    btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
    btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(1, &motion, &ballShape, inertia));
    world.addRigidBody(&ball);
    // 180 steps of a sixtieth are 3 seconds. The ball falls 4.5 m, from 5 to 0.5, in about 0.96 s,
    // which leaves some two seconds to settle. The fixed step equals the time passed in, so each
    // call advances one step.
    for (int i = 0; i < 180; ++i) world.stepSimulation(1.0f / 60, 1, 1.0f / 60);
    float y = ball.getWorldTransform().getOrigin().y();
    // At rest the centre is one radius above the floor, so y must lie within 0.05 of 0.5.
    Report(std::fabs(y - 0.5f) < 0.05f, "Bullet drops a ball on the floor",
           "rests at y " + std::to_string(y));
    // Both bodies leave the world before their destructors run, or the world would be left holding
    // dead pointers.
    world.removeRigidBody(&ball);
    world.removeRigidBody(&floor);
}

// Bakes a 20 m square floor into a one-tile navigation mesh; nullptr when a step fails.
dtNavMesh* BakeFloor() {
    const float verts[] = {-10, 0, -10, -10, 0, 10, 10, 0, 10, 10, 0, -10};
    // The corner order makes both normals point up. Reversed, the triangles would face down and
    // not be marked walkable.
    const int tris[] = {0, 1, 2, 0, 2, 3};
    rcConfig cfg{};
    // Height, climb and radius are counted in cells: 10 * 0.2 is 2 m of headroom, 2 * 0.2 is a 0.4
    // m step and 2 * 0.3 is a 0.6 m radius. The tile parameters below repeat these in metres, so
    // change both together.
    cfg.cs = 0.3f, cfg.ch = 0.2f, cfg.walkableSlopeAngle = 45, cfg.walkableHeight = 10, cfg.walkableClimb = 2;
    cfg.walkableRadius = 2, cfg.maxEdgeLen = 40, cfg.maxSimplificationError = 1.3f, cfg.minRegionArea = 8;
    cfg.mergeRegionArea = 400, cfg.maxVertsPerPoly = 6, cfg.detailSampleDist = 1.8f,
    cfg.detailSampleMaxError = 0.2f;
    rcCalcBounds(verts, 4, cfg.bmin, cfg.bmax);
    // A flat floor has bounds of no height, so a metre is added to give the heightfield some room.
    cfg.bmax[1] += 1;
    // 20 m over 0.3 m cells rounds to 67 cells a side.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcContext context(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* mesh = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    // 0 is Recast's unwalkable area; the marking step overwrites it for triangles that are flat
    // enough.
    unsigned char areas[2] = {0, 0};
    bool baked =
        rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    if (baked) {
        rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, verts, 4, tris, 2, areas);
        // Each stage reads what the one before it built, so the chain stops at the first failure
        // and baked stays false. Eroding by the radius keeps an agent's centre away from the
        // edges.
        baked =
            rcRasterizeTriangles(&context, verts, 4, tris, areas, 2, *solid, cfg.walkableClimb) &&
            rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact) &&
            rcErodeWalkableArea(&context, cfg.walkableRadius, *compact) &&
            rcBuildDistanceField(&context, *compact) &&
            rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
            rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) &&
            rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *mesh) &&
            rcBuildPolyMeshDetail(&context, *mesh, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                  *detail);
    }
    unsigned char* data = nullptr;
    int size = 0;
    if (baked) {
        // The default query filter passes only polygons with at least one flag set, so leaving
        // these at 0 would make the floor unreachable.
        for (int i = 0; i < mesh->npolys; ++i) mesh->flags[i] = 1;
        dtNavMeshCreateParams params{};
        params.verts = mesh->verts, params.vertCount = mesh->nverts, params.polys = mesh->polys;
        params.polyAreas = mesh->areas, params.polyFlags = mesh->flags, params.polyCount = mesh->npolys;
        params.nvp = mesh->nvp, params.detailMeshes = detail->meshes, params.detailVerts = detail->verts;
        params.detailVertsCount = detail->nverts, params.detailTris = detail->tris;
        params.detailTriCount = detail->ntris, params.walkableHeight = 2, params.walkableRadius = 0.6f;
        params.walkableClimb = 0.4f, params.cs = cfg.cs, params.ch = cfg.ch, params.buildBvTree = true;
        rcVcopy(params.bmin, mesh->bmin);
        rcVcopy(params.bmax, mesh->bmax);
        baked = dtCreateNavMeshData(&params, &data, &size);
    }
    // The tile data is a separate buffer, so the intermediate results can go now, whether or not
    // the bake worked.
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(mesh);
    rcFreePolyMeshDetail(detail);
    if (!baked) return nullptr;
    dtNavMesh* navMesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh takes over the buffer once init succeeds. On failure it is
    // still ours and is freed here.
    if (dtStatusFailed(navMesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(navMesh);
        return nullptr;
    }
    // The caller owns the mesh and releases it with dtFreeNavMesh.
    return navMesh;
}

void CheckNavigation() {
    dtNavMesh* navMesh = BakeFloor();
    if (navMesh == nullptr) return Report(false, "Recast bakes a floor");
    Report(true, "Recast bakes a floor");
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();
    const float extents[3] = {2, 4, 2}, start[3] = {-6, 0, -6}, goal[3] = {6, 0, 6};
    dtQueryFilter filter;
    dtPolyRef goalPoly = 0;
    float goalPoint[3];
    // goalPoly is tested as well as the status, because a search that finds no polygon nearby can
    // still count as a success.
    bool ready = dtStatusSucceed(query->init(navMesh, 512)) && crowd->init(8, 0.6f, navMesh) &&
                 dtStatusSucceed(query->findNearestPoly(goal, extents, &filter, &goalPoly, goalPoint)) &&
                 goalPoly;
    dtCrowdAgentParams params{};
    params.radius = 0.5f, params.height = 2, params.maxAcceleration = 8, params.maxSpeed = 3.5f;
    params.collisionQueryRange = 3, params.pathOptimizationRange = 15, params.separationWeight = 2;
    // -1 stands both for a setup that failed and for an agent the crowd refused, so the two end in
    // the same report below.
    const int agent = ready ? crowd->addAgent(start, &params) : -1;
    if (agent >= 0 && crowd->requestMoveTarget(agent, goalPoly, goalPoint)) {
        // 100 updates of 0.1 s are 10 seconds. The way is 12 m along x and 12 m along z, about 17
        // m, which at 3.5 m/s takes about 5 seconds plus speeding up and slowing down.
        for (int i = 0; i < 100; ++i) crowd->update(0.1f, nullptr);
        const float* at = crowd->getAgent(agent)->npos;
        // Measured on the ground plane, so a small height difference between agent and mesh
        // doesn't count.
        const float left = std::hypot(at[0] - goalPoint[0], at[2] - goalPoint[2]);
        Report(left < 1, "DetourCrowd walks an agent across", std::to_string(left) + " m left of 17");
    } else {
        Report(false, "DetourCrowd takes an agent");
    }
    // The crowd and the query point into the mesh, so the mesh is freed last.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(navMesh);
}

void CheckSqlite(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "check.sqlite";
    // A file left by an earlier run would already hold the table and make CREATE TABLE fail.
    // Removing a file that isn't there is no error.
    std::filesystem::remove(file);
    // 0 means the library was built with its mutex code left out.
    Report(sqlite3_threadsafe() == 0, "SQLite without threads", sqlite3_libversion());
    sqlite3* db = nullptr;
    sqlite3_stmt* read = nullptr;
    // The column is read only after a step has returned a row, so its text is there to compare.
    bool kept = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                sqlite3_exec(db, "CREATE TABLE t(v TEXT); INSERT INTO t VALUES('kept')", nullptr, nullptr,
                             nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(db, "SELECT v FROM t", -1, &read, nullptr) == SQLITE_OK &&
                sqlite3_step(read) == SQLITE_ROW &&
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(read, 0))) == "kept";
    // Copied while the connection is open, because the message belongs to it.
    const std::string error = db != nullptr ? sqlite3_errmsg(db) : "no database";
    // A statement still open would keep sqlite3_close from closing the connection. Finalizing null
    // does nothing, so this also suits a failed prepare.
    sqlite3_finalize(read);
    sqlite3_close(db);
    // The size is asked for only when the row was read, and after closing; file_size would throw
    // if the file were missing.
    Report(kept && std::filesystem::file_size(file) > 0, "SQLite keeps a row in a file",
           kept ? file.string() : error);
}

void CheckHeaderOnly() {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    const std::string gltf = R"({"asset": {"version": "2.0"}, "nodes": [{"name": "probe"}]})";
    bool read = loader.LoadASCIIFromString(&model, &error, &warning, gltf.c_str(), gltf.size(), "");
    Report(read && model.nodes.size() == 1 && model.nodes[0].name == "probe", "tinygltf reads a glTF", error);
    // The 3-4-5 triangle gives exactly 5 in float, so comparing with == is sound here.
    const float length = glm::length(glm::vec3(3, 4, 0));
    const auto json = nlohmann::json::parse(R"({"length": 5})");
    Report(length == json["length"].get<float>(), "glm and nlohmann/json");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web_deps_check.js <a TrueType font> <a writable folder>\n");
        // 2 tells wrong arguments apart from 1, a failed check.
        return 2;
    }
    // SDL picks its video driver when video starts, so this must come before CheckVideo.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Only timers and events start here. CheckVideo starts video itself and Mix_OpenAudio starts
    // audio, so each failure is reported under its own name.
    ReportSdl(SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0, "SDL_Init");
    CheckVideo();
    CheckAudio();
    // Also shuts down the video that CheckVideo left running; the checks after this don't use SDL.
    SDL_Quit();
    CheckFreeType(argv[1]);
    CheckBullet();
    CheckNavigation();
    CheckSqlite(argv[2]);
    CheckHeaderOnly();
    std::printf("%s\n", failures == 0 ? "all checks passed" : "some checks failed");
    return failures == 0 ? 0 : 1;
}
