#version 3.7;

// A painting: Hercules with Omphale. The hero sits on a draped bench with the distaff,
// the queen stands beside him wearing his lion skin and leaning on his club.

#include "common.inc"
#include "figures.inc"

global_settings { assumed_gamma 1.0 ambient_light rgb 0.22 }

camera {
  location <0.15, 1.05, -4.6>
  look_at <0.15, 0.98, 0>
  angle 25
  right x * 337 / 420
}

light_source { <-3, 5, -5> rgb <1.0, 0.92, 0.80> * 1.6 area_light <1.5, 0, 0>, <0, 1.5, 0>, 4, 4 adaptive 1 jitter }
light_source { <4, 1.5, -4> rgb <0.5, 0.5, 0.6> * 0.35 shadowless }

// the palace behind: a dark wall, a column, a heavy red curtain
plane { z, 1.2 texture { WallPaint(<0.20, 0.16, 0.12>) } }
plane { y, 0 texture { pigment { checker rgb <0.32, 0.26, 0.20>, rgb <0.22, 0.18, 0.14> scale 0.5 } finish { diffuse 0.7 specular 0.1 } } }
cylinder { <0.95, 0, 0.9>, <0.95, 3, 0.9>, 0.2 texture { Marble(<0.7, 0.66, 0.6>, 0.3) } }
box {
  <-1.2, 0.8, 0.7>, <0.2, 3, 0.75>
  texture { Cloth(<0.11, 0.012, 0.012>, 1.0) normal { gradient x 1.2 sine_wave turbulence 0.25 scale 0.14 } }
}

// the bench, draped
box { <-0.85, 0, -0.2>, <0.1, 0.48, 0.35> texture { Cloth(<0.60, 0.44, 0.18>, 0.8) } }

#declare HeroPose = array[16] {
  <-0.02, 1.28, -0.02>, <0, 1.12, 0.03>, <0, 0.92, 0.05>, <0, 0.6, 0.06>,
  <-0.24, 1.05, 0.05>, <-0.36, 0.8, -0.04>, <-0.22, 0.64, -0.26>,
  <0.24, 1.05, 0.05>, <0.38, 1.0, -0.2>, <0.26, 1.2, -0.3>,
  <-0.11, 0.55, 0.02>, <-0.17, 0.55, -0.42>, <-0.2, 0.08, -0.5>,
  <0.11, 0.55, 0.02>, <0.2, 0.55, -0.4>, <0.26, 0.08, -0.38>
}

#declare Hero = union {
  object { Figure(HeroPose, 1.12, SunSkin, DarkHair, <0.5, 0, -1>) }
  // the hero's heavy chest and arms
  blob {
    threshold 0.5
    Lump(<-0.085, 0.99, -0.075>, 0.075, <1.2, 0.7, 0.5>)
    Lump(<0.085, 0.99, -0.075>, 0.075, <1.2, 0.7, 0.5>)
    Lump(<-0.25, 1.03, 0.04>, 0.065, <1, 1.2, 1>)
    Lump(<0.25, 1.03, 0.04>, 0.065, <1, 1.2, 1>)
    Lump(<-0.3, 0.92, 0>, 0.05, <1, 1.4, 1>)
    Lump(<0.33, 1.03, -0.12>, 0.05, <1.4, 1, 1>)
    Lump(<-0.17, 0.56, -0.22>, 0.075, <1, 0.8, 1.6>)
    Lump(<0.16, 0.56, -0.2>, 0.075, <1, 0.8, 1.6>)
    Lump(<-0.19, 0.3, -0.47>, 0.05, <1, 1.5, 1>)
    Lump(<0.23, 0.3, -0.4>, 0.05, <1, 1.5, 1>)
    texture { SunSkin }
  }
  // beard
  sphere { 0, 0.06 scale <1, 1.1, 0.8> translate <0.015, 1.2, -0.075> texture { DarkHair normal { bumps 0.8 scale 0.01 } } }
  // a loincloth
  sphere { 0, 0.2 scale <1.1, 0.6, 1.3> translate <0, 0.58, -0.1> texture { Cloth(<0.78, 0.74, 0.66>, 0.5) } }
  // the distaff in his raised hand, with its tuft of wool
  cylinder { <0.24, 1.0, -0.28>, <0.3, 1.62, -0.33>, 0.012 pigment { rgb <0.4, 0.28, 0.12> } }
  sphere { <0.3, 1.58, -0.33>, 0.06 scale <1, 1.5, 1> texture { Plaster } }
  translate <-0.42, 0, 0>
}
object { Hero }

// Omphale: standing, turned towards him, the lion skin over her head and down her back.
#declare QueenPose = StandingPose();
#declare QueenPose[JRElbow] = <0.3, 1.15, -0.05>;
#declare QueenPose[JRHand] = <0.32, 0.95, -0.12>;
#declare QueenPose[JLElbow] = <-0.26, 1.2, -0.1>;
#declare QueenPose[JLHand] = <-0.2, 1.38, -0.16>;

#declare Lion = texture {
  pigment { granite turbulence 0.4 color_map { [0 rgb <0.55, 0.36, 0.14>] [0.6 rgb <0.72, 0.50, 0.22>] [1 rgb <0.42, 0.26, 0.10>] } scale 0.05 }
  normal { wrinkles 1.2 scale 0.015 }
  finish { diffuse 0.85 }
}

#declare Queen = union {
  object { Figure(QueenPose, 0.95, Skin, FairHair, <-0.6, 0, -1>) }
  // a pale dress from the breast to the ankles
  blob {
    threshold 0.5
    Lump(<0, 1.22, -0.01>, 0.15, <1.05, 1.2, 0.75>)
    Limb(<0, 1.1, 0>, <0, 0.15, 0.0>, 0.17)
    Limb(<-0.1, 0.6, -0.02>, <-0.2, 0.05, -0.05>, 0.12)
    Limb(<0.1, 0.6, 0>, <0.15, 0.05, 0>, 0.12)
    texture { Cloth(<0.86, 0.80, 0.74>, 0.6) }
  }
  // the lion skin: the mask over her head, the pelt down her back, a paw across her breast
  sphere { 0, 0.11 scale <1.1, 0.75, 1.15> translate <0, 1.69, 0.04> texture { Lion } }
  sphere { <-0.09, 1.76, 0.02>, 0.035 texture { Lion } }
  sphere { <0.09, 1.76, 0.02>, 0.035 texture { Lion } }
  sphere { 0, 0.05 scale <1, 0.7, 1.3> translate <0, 1.72, -0.1> texture { Lion } }
  sphere { <0, 1.73, -0.165>, 0.015 pigment { rgb 0.08 } }
  blob {
    threshold 0.5
    Limb(<0, 1.55, 0.2>, <0, 0.4, 0.22>, 0.18)
    Limb(<-0.2, 1.42, 0.1>, <-0.28, 0.5, 0.14>, 0.09)
    Limb(<0.2, 1.42, 0.1>, <0.27, 0.6, 0.14>, 0.09)
    Limb(<-0.18, 1.4, -0.06>, <0.1, 1.25, -0.14>, 0.045)
    texture { Lion }
  }
  // the club, knotted, its head on the ground by her right hand
  union {
    cone { <0.34, 0.92, -0.14>, 0.03, <0.44, 0.05, -0.2>, 0.075 }
    #declare Knot = seed(4);
    #for (I, 0, 7)
      sphere { <0.34, 0.92, -0.14> + (<0.44, 0.05, -0.2> - <0.34, 0.92, -0.14>) * (0.2 + I * 0.1), 0.035 + I * 0.006 translate <rand(Knot) - 0.5, 0, rand(Knot) - 0.5> * 0.06 }
    #end
    texture { pigment { wood turbulence 0.5 color_map { [0 rgb <0.30, 0.18, 0.08>] [1 rgb <0.45, 0.30, 0.14>] } scale 0.04 } normal { wrinkles 0.6 scale 0.02 } }
  }
  rotate y * 15
  translate <0.5, 0, -0.1>
}
object { Queen }

