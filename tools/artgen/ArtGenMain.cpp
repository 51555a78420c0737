// artgen: writes the game's 3D art as binary glTF files, <Name>.glb, into the folder given on
// the command line (the build runs it into bin/assets/models). Everything is generated: chunky
// low-poly, flat-shaded, vertex-coloured, one material per model; units in metres; every model
// faces +Z with +Y up (the engine's frame; the files hold the usual glTF frame).
//
// Characters (skinned, rigid parts, all on one humanoid skeleton):
//   SurvivorRanger  green shirt, brimmed hat, pack      SurvivorMedic   white, red-cross cap and pack
//   SurvivorMechanic orange, yellow hard hat            SurvivorVeteran blue, helmet, beard, pack
//   SurvivorScout   purple hood
//   Nodes: <Name> (root) > Model > Hips (skeleton below) and Body (the skinned mesh);
//          Model > AimPoint (chest height); Hand_R > WeaponSocket (grip point, weapon +Z forward);
//          <Name> > HealthBarAnchor (above the head, outside Model so mirroring leaves it be).
//   Clips, two animator layers: layer 0 "OneHanded" (pistol, SMG) and layer 1 "TwoHanded"
//   (shotgun, rifles, minigun); state X of layer L plays clip "<L>_X":
//     OneHanded_Idle, OneHanded_Walk (loops), OneHanded_Attack (one-shot 0.3 s, back to Idle)
//     TwoHanded_Idle, TwoHanded_Walk (loops), TwoHanded_Attack (one-shot 0.35 s, back to Idle)
//   No death clip: a dead unit is a ragdoll. The walks are long, quick strides (jogs) covering
//   about 4.1 m/s (one-handed) and 3.5 m/s (two-handed) without foot sliding; the game plays
//   them a little faster to match the character's 6 m/s.
//
// Zombies (same skeleton and node layout, no WeaponSocket):
//   ZombieWalker (1.0 scale), ZombieRunner (lean, red), ZombieHeavy (1.28 scale, broad),
//   ZombieSmall (0.62 scale, big head; the sub-enemy).
//   Nodes: <Name> > Model (the node the game mirrors and drops) > Hips..., Body, AimPoint;
//          <Name> > HealthBarAnchor.
//   Clips, one layer: Idle, Walk (loops, stride paced to the kind), Attack (one-shot, blow at
//   about 55 % of it: Walker 1.0 s, Runner 0.7 s, Heavy 1.3 s, Small 0.6 s; back to Walk).
//   Ground speed that matches each walk: Walker about 1.1 m/s, Runner 3.7, Heavy 0.8, Small 2.2.
//   The game mirrors Model with a scale of (-1, 1, 1): a renderer must flip the front face of a
//   node whose world matrix has a negative determinant.
//
// Skeleton bones (node names, also the skin's joint order):
//   Hips > Spine > Chest > Neck > Head; Chest > UpperArm_L > LowerArm_L > Hand_L;
//   Chest > UpperArm_R > LowerArm_R > Hand_R; Hips > UpperLeg_L > LowerLeg_L > Foot_L;
//   Hips > UpperLeg_R > LowerLeg_R > Foot_R. Rest pose: standing, arms hanging, no rotations.
//
// Weapons (rigid; grip at the origin, barrel along +Z; node "Muzzle" at the barrel's end):
//   WeaponPistol, WeaponSmg, WeaponShotgun, WeaponAssaultRifle, WeaponSniperRifle, WeaponMinigun
//   (the minigun's barrel cluster is the child node "Barrels", free to spin about Z).
// Bullets (rigid, centred, flying along +Z): BulletRound, BulletTracer.
//
// Props (rigid, standing on y = 0, centred): TileGrass, TileAsphalt, TileAsphaltLine, TileDirt
// (4 x 4 m, top at y = 0); FenceWood (2 m), FenceMetal (2 m), WallBrick (4 m), WallConcrete
// (4 m), all along X; Crate (1 m), Barrel, BarrelToxic; CarSedan, CarPickup, CarWreck (facing
// +Z); TreeRound, TreePine; StreetLight (node "Lamp" at the bulb).
#include "Catalog.h"
#include "GlbWriter.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: artgen <output folder>\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        int count = 0;
        for (auto* build :
             {ArtGen::BuildSurvivors, ArtGen::BuildZombies, ArtGen::BuildWeapons, ArtGen::BuildProps})
            for (const ArtGen::ArtModel& model : build()) {
                ArtGen::WriteGlb(model, (folder / (model.Name + ".glb")).string());
                ++count;
            }
        std::cout << "artgen: wrote " << count << " models to " << folder.string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << "\n";
        return 1;
    }
}
