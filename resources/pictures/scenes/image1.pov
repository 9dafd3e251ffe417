#version 3.7;

// The museum as a whole, seen from the far corner of its square on a summer afternoon.

#include "common.inc"
#include "building.inc"
#include "grounds.inc"

PhotoRadiosity(300, 1)

camera {
  location <-64, 12, -80>
  look_at <2, 8.5, 8>
  angle 46
  right x * 550 / 308
}

SummerSky(1.0)
Sun(<-0.8, 0.9, -0.7>, 0.9, 300)
fog { fog_type 2 distance 500 fog_offset 0 fog_alt 6 color rgb <0.72, 0.78, 0.86> }

object { MuseumBuilding }

// the square in front, lawns either side of the central walk
plane { y, 0 texture { Paving } }
box { <-60, -0.1, -60>, <-16, 0.05, -22> texture { Lawn } }
box { <16, -0.1, -60>, <60, 0.05, -22> texture { Lawn } }
box { <-34, -0.1, -19>, <-16, 0.05, -3> texture { Lawn } }
box { <16, -0.1, -19>, <34, 0.05, -3> texture { Lawn } }
object { Railing(<-60, 0, -22>, <-16, 0, -22>, 1.8) }
object { Railing(<16, 0, -22>, <60, 0, -22>, 1.8) }

TreeRow(<-58, 0, -30>, <-58, 0, 40>, 8, 12, 11)
TreeRow(<54, 0, -30>, <54, 0, 40>, 8, 12, 23)
TreeRow(<-90, 0, 45>, <90, 0, 45>, 18, 15, 37)
TreeRow(<-80, 0, 60>, <80, 0, 62>, 14, 17, 41)
object { Tree(9, 91) translate <-52, 0, -8> }
object { Tree(8, 92) translate <32, 0, -36> }

// the town beyond: blocks of houses fading into the haze
#declare Town = seed(5);
#for (I, 0, 60)
  #local W = 8 + rand(Town) * 14;
  #local H = 6 + rand(Town) * 10;
  #local X = -160 + I * 6 + rand(Town) * 4;
  #local Z = 70 + rand(Town) * 60;
  box {
    <X, 0, Z>, <X + W, H, Z + 10 + rand(Town) * 10>
    pigment { rgb <0.62, 0.58, 0.52> * (0.8 + rand(Town) * 0.3) }
    normal { gradient y 0.6 scale 3.2 }
    finish { diffuse 0.7 }
  }
#end
TreeRow(<-110, 0, -20>, <-110, 0, 60>, 6, 13, 51)

// round flower beds in the lawns
#for (S, -1, 1, 2)
  sphere {
    0, 1 scale <5, 0.45, 5> translate <S * 30, 0, -40>
    texture {
      pigment { granite turbulence 0.5 color_map { [0 rgb <0.08, 0.16, 0.04>] [0.4 rgb <0.12, 0.22, 0.06>] [0.48 rgb <0.55, 0.08, 0.06>] [0.8 rgb <0.70, 0.16, 0.10>] [0.86 rgb <0.80, 0.70, 0.25>] [1 rgb <0.10, 0.18, 0.05>] } scale 0.12 }
      normal { bumps 1.0 scale 0.06 }
      finish { diffuse 0.75 }
    }
  }
  torus { 5, 0.15 translate <S * 30, 0.1, -40> texture { GreyGranite } }
#end

// a few people on the square, for scale
#macro Walker(P, Shirt)
  union {
    cylinder { <0, 0, 0>, <0, 0.9, 0>, 0.14 pigment { rgb <0.1, 0.1, 0.12> } }
    cone { <0, 0.9, 0>, 0.2, <0, 1.5, 0>, 0.17 pigment { rgb Shirt } }
    sphere { <0, 1.65, 0>, 0.12 pigment { rgb <0.75, 0.55, 0.42> } }
    translate P
  }
#end
Walker(<-6, 0, -24>, <0.6, 0.1, 0.1>)
Walker(<-5.4, 0, -24.5>, <0.15, 0.2, 0.5>)
Walker(<4, 0, -30>, <0.85, 0.85, 0.8>)
Walker(<9, 0, -14>, <0.3, 0.4, 0.2>)
Walker(<-2, 0, -12>, <0.75, 0.7, 0.5>)
Walker(<-1.4, 0, -11.6>, <0.2, 0.2, 0.25>)
Walker(<13, 0, -40>, <0.5, 0.15, 0.3>)
Walker(<-12, 0, -32>, <0.9, 0.9, 0.9>)
