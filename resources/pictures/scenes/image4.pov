#version 3.7;

// The museum's building: the portico and its colonnade from the square, late morning.

#include "common.inc"
#include "building.inc"
#include "grounds.inc"

PhotoRadiosity(300, 1)

camera {
  location <-21, 2.2, -40>
  look_at <-1, 8.6, -6>
  angle 54
  right x * 550 / 388
}

SummerSky(0.8)
Sun(<-1.0, 0.75, -0.6>, 1.0, 300)

object { MuseumBuilding }

plane { y, 0 texture { Paving } }
box { <-60, -0.1, -60>, <-16, 0.05, -22> texture { Lawn } }
object { Railing(<-60, 0, -22>, <-16, 0, -22>, 1.8) }
object { Tree(11, 5) translate <-44, 0, -26> }
object { Tree(10, 6) translate <-52, 0, -12> }
object { Tree(12, 8) translate <50, 0, -20> }
TreeRow(<-70, 0, 45>, <70, 0, 45>, 12, 14, 37)

// lamp posts flanking the walk
#macro Lamp(P)
  union {
    cylinder { <0, 0, 0>, <0, 4.2, 0>, 0.08 }
    cylinder { <0, 0, 0>, <0, 0.6, 0>, 0.18 }
    sphere { <0, 4.45, 0>, 0.3 pigment { rgb <0.95, 0.93, 0.88> } finish { diffuse 0.6 specular 0.5 } }
    pigment { rgb 0.04 }
    finish { specular 0.3 roughness 0.04 }
    translate P
  }
#end
// visitors on the steps and under the portico
#macro Person(P, Coat, Seed)
  #local R = seed(Seed);
  #local H = 0.92 + rand(R) * 0.14;
  union {
    cylinder { <-0.1, 0, 0>, <-0.1, 0.85, 0>, 0.09 }
    cylinder { <0.1, 0, 0>, <0.1, 0.85, 0>, 0.09 }
    pigment { rgb <0.08, 0.08, 0.1> }
    scale <1, H, 1>
    translate P
  }
  union {
    cone { <0, 0.82, 0>, 0.24, <0, 1.5, 0>, 0.2 }
    sphere { <0, 1.5, 0>, 0.2 scale <1, 0.5, 1> translate y * 0.75 }
    pigment { rgb Coat }
    finish { diffuse 0.7 }
    scale <1, H, 1>
    translate P
  }
  sphere { <0, 1.66 * H, 0>, 0.12 pigment { rgb <0.72, 0.52, 0.40> } translate P }
#end
Person(<-3, PorticoFloorY - 0.45, -PorticoDepth - 2.2>, <0.55, 0.12, 0.1>, 1)
Person(<-2.4, PorticoFloorY - 0.3, -PorticoDepth - 1.9>, <0.2, 0.22, 0.3>, 2)
Person(<4, PorticoFloorY, -PorticoDepth + 2>, <0.75, 0.72, 0.62>, 3)
Person(<1.2, 0, -PorticoDepth - 7.5>, <0.3, 0.3, 0.32>, 4)
Person(<-6, 0, -20>, <0.6, 0.5, 0.3>, 5)
Lamp(<-8, 0, -24>)
Lamp(<8, 0, -24>)
Lamp(<-8, 0, -36>)
Lamp(<8, 0, -36>)
