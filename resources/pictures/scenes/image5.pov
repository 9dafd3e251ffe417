#version 3.7;

// A painting: the Madonna seated, holding the Child, clouds behind her, a green curtain at
// either side; rendered plainly here and given its painted surface afterwards.

#include "common.inc"
#include "figures.inc"

global_settings { assumed_gamma 1.0 ambient_light rgb 0.35 }

camera {
  location <0.5, 1.5, -6>
  look_at <0, 0.78, 0>
  angle 16
  right x * 310 / 415
}

light_source { <-4, 6, -8> rgb <1.0, 0.95, 0.85> * 1.1 area_light <2, 0, 0>, <0, 2, 0>, 4, 4 adaptive 1 jitter }
light_source { <5, 2, -6> rgb <0.6, 0.6, 0.7> * 0.4 shadowless }

// golden haze behind, thinning to the sky at the top, clouds at the bottom
plane {
  z, 3
  texture {
    pigment {
      spherical
      color_map {
        [0.0 rgb <0.34, 0.40, 0.50>]
        [0.45 rgb <0.70, 0.66, 0.56>]
        [0.8 rgb <0.92, 0.76, 0.48>]
        [1.0 rgb <1.0, 0.86, 0.55>]
      }
      scale 2.2
      translate <0, 1.25, 3>
    }
    finish { emission 0.62 diffuse 0.1 }
  }
}
#declare Cloud = seed(12);
blob {
  threshold 0.5
  #for (I, 0, 40)
    sphere { <(rand(Cloud) - 0.5) * 2.4, (rand(Cloud) - 0.5) * 0.3, rand(Cloud) * 1.5>, 0.22 + rand(Cloud) * 0.2, 1 }
  #end
  texture { pigment { bozo turbulence 0.5 color_map { [0 rgb <0.82, 0.82, 0.84>] [1 rgb <0.98, 0.95, 0.90>] } scale 0.2 } finish { ambient 0.3 diffuse 0.8 } }
  translate <0, 0.05, -0.2>
}

// curtains drawn back
#for (S, -1, 1, 2)
  box {
    <-0.5, 0, 0>, <0.5, 2.6, 0.05> rotate y * (S * 10)
    texture { Cloth(<0.15, 0.38, 0.18>, 1.0) normal { bozo 1.2 scale <0.06, 1.5, 0.06> } }
    translate <S * 1.15, 0.4, -0.6>
  }
#end
box { <-1.0, 2.35, -0.7>, <1.0, 2.38, -0.68> pigment { rgb <0.2, 0.15, 0.08> } }

// The Madonna, seated on a stone seat: the blue mantle over her head, shoulders and lap,
// the red dress at the breast and arms; the Child sits on her right arm.
#declare Mantle = texture { Cloth(<0.10, 0.18, 0.48>, 1.0) }
#declare Dress = texture { Cloth(<0.62, 0.10, 0.08>, 0.6) }
#declare Upper = union {
  blob {
    threshold 0.5
    Lump(<-0.04, 1.62, 0.1>, 0.12, <1.1, 1.25, 1>)
    Limb(<0, 1.3, 0.16>, <0, 0.75, 0.1>, 0.2)
    Limb(<-0.18, 1.35, 0.1>, <-0.3, 0.75, 0.05>, 0.12)
    Limb(<0.18, 1.35, 0.1>, <0.3, 0.75, 0.05>, 0.12)
    texture { Mantle }
  }
  blob {
    threshold 0.5
    Lump(<0, 1.2, -0.05>, 0.15, <1, 1.3, 0.7>)
    Limb(<0, 1.05, -0.08>, <0, 0.78, -0.08>, 0.14)
    Limb(<-0.16, 1.3, -0.02>, <-0.2, 1.04, -0.12>, 0.055)
    Limb(<-0.2, 1.04, -0.12>, <0.04, 0.95, -0.2>, 0.05)
    Limb(<0.16, 1.3, -0.02>, <0.16, 1.06, -0.14>, 0.055)
    Limb(<0.16, 1.06, -0.14>, <-0.02, 1.12, -0.24>, 0.045)
    texture { Dress }
  }
  sphere { <0.06, 0.95, -0.23>, 0.045 scale <1, 0.8, 1> texture { Skin } }
  sphere { <-0.05, 1.13, -0.28>, 0.04 texture { Skin } }
  cylinder { <0, 1.33, -0.02>, <-0.03, 1.52, -0.02>, 0.045 texture { Skin } }
  object { Head(<-0.04, 1.62, -0.03>, <0.25, 0, -1>, Skin, DarkHair) }
  difference {
    sphere { 0, 0.125 scale <1, 1.15, 1> }
    plane { <0, 0.35, 1>, 0.03 }
    translate <-0.04, 1.64, 0.01>
    texture { Cloth(<0.72, 0.62, 0.42>, 0.3) }
  }
  disc { <-0.04, 1.64, 0.25>, z, 0.2, 0.17 pigment { rgbt <1.0, 0.85, 0.45, 0.35> } finish { ambient 0.8 diffuse 0.2 } }
  object { Child(Skin, FairHair) rotate y * 20 translate <0.06, 0.92, -0.3> }
  translate -y * 0.3
}
// the lap and the fall of the mantle over her knees to the ground, the dress between
#declare Lower = union {
  blob {
    threshold 0.5
    Limb(<-0.3, 0.45, 0.05>, <0.3, 0.45, 0.05>, 0.16)
    Limb(<-0.14, 0.5, 0>, <-0.17, 0.5, -0.48>, 0.13)
    Limb(<0.14, 0.5, 0>, <0.19, 0.48, -0.46>, 0.13)
    Limb(<-0.17, 0.5, -0.48>, <-0.22, 0.04, -0.56>, 0.12)
    Limb(<0.19, 0.48, -0.46>, <0.26, 0.04, -0.52>, 0.12)
    Limb(<-0.3, 0.45, 0.05>, <-0.36, 0.03, -0.3>, 0.13)
    Limb(<0.3, 0.45, 0.05>, <0.4, 0.03, -0.3>, 0.13)
    texture { Mantle }
  }
  blob {
    threshold 0.5
    Limb(<0.01, 0.46, -0.2>, <0.02, 0.1, -0.5>, 0.1)
    texture { Dress }
  }
}
union {
  object { Upper }
  object { Lower }
  // the seat
  box { <-0.45, 0, -0.1>, <0.45, 0.36, 0.35> texture { Marble(<0.55, 0.50, 0.44>, 0.3) } }
  rotate y * 14
}

// two cherubs leaning on the sill at the bottom
box { <-1.0, -0.05, -0.9>, <1.0, 0.12, -0.7> texture { pigment { rgb <0.42, 0.34, 0.24> } finish { diffuse 0.7 } } }
#for (S, -1, 1, 2)
  union {
    blob {
      threshold 0.5
      Lump(<0, 0.1, 0>, 0.1, <1, 1.2, 0.8>)
      Limb(<-0.08, 0.12, 0>, <-0.05, 0.02, -0.12>, 0.035)
      Limb(<0.08, 0.12, 0>, <0.06, 0.02, -0.12>, 0.035)
      texture { Skin }
    }
    object { Head(<0, 0.3, 0>, <S * 0.3, 0.0, -1>, Skin, FairHair) scale 0.9 }
    scale 0.8 translate <S * 0.62, 0.1, -0.75>
  }
#end
