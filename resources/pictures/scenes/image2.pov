#version 3.7;

// The hall of antique culture: a long basilica-like hall with two rows of Ionic columns,
// a glazed roof, casts of antique statues on pedestals between the columns.

#include "common.inc"
#include "figures.inc"

PhotoRadiosity(400, 2)

#declare HallHalfWidth = 8;
#declare HallLength = 44;
#declare HallHeight = 12;
#declare ColumnX = 4.6;
#declare ColumnStep = 4.4;

camera {
  location <-1.2, 1.65, 1.2>
  look_at <0.4, 3.6, 30>
  angle 66
  right x * 550 / 405
}

// daylight through the roof glazing
sky_sphere { pigment { gradient y color_map { [0 rgb <0.8, 0.85, 0.95>] [1 rgb <0.45, 0.6, 0.9>] } } }
light_source {
  <6, 60, 30>
  Daylight * 1.4
  area_light <10, 0, 0>, <0, 0, 10>, 5, 5
  adaptive 1 jitter circular orient
}

#declare WallRed = texture { WallPaint(<0.50, 0.20, 0.13>) }
#declare Cream = texture { WallPaint(<0.86, 0.82, 0.72>) }

#declare Floor = texture {
  checker
  texture { Marble(<0.92, 0.90, 0.86>, 0.7) }
  texture { Marble(<0.70, 0.64, 0.56>, 0.5) }
  scale 0.8
  rotate y * 45
}

#macro HallColumn(H)
  #local R = 0.38;
  union {
    box { <-R * 1.4, 0, -R * 1.4>, <R * 1.4, 0.5, R * 1.4> }
    torus { R * 1.1, 0.1 translate y * 0.6 }
    cone { <0, 0.6, 0>, R, <0, H - 0.7, 0>, R * 0.88 texture { Marble(<0.93, 0.91, 0.87>, 0.5) normal { radial 0.4 frequency 24 scallop_wave } } }
    union {
      box { <-R * 1.2, 0, -R * 0.9>, <R * 1.2, 0.25, R * 0.9> }
      torus { 0.13, 0.07 rotate x * 90 scale <1, 1, 2.6> translate <-R * 1.15, 0.12, 0> }
      torus { 0.13, 0.07 rotate x * 90 scale <1, 1, 2.6> translate <R * 1.15, 0.12, 0> }
      box { <-R * 1.35, 0.25, -R * 1.35>, <R * 1.35, 0.4, R * 1.35> }
      translate y * (H - 0.7)
    }
    texture { Marble(<0.93, 0.91, 0.87>, 0.5) }
  }
#end

#declare ColumnH = 8.0;

// the hall: floor, walls, coffered side ceilings and the glazed middle
union {
  box { <-HallHalfWidth, -0.1, -2>, <HallHalfWidth, 0, HallLength> texture { Floor } }
  difference {
    box { <-HallHalfWidth - 0.5, 0, -2.5>, <HallHalfWidth + 0.5, HallHeight + 0.5, HallLength + 0.5> }
    box { <-HallHalfWidth, -0.5, -2>, <HallHalfWidth, HallHeight, HallLength> }
    box { <-ColumnX + 0.2, HallHeight - 1, 0>, <ColumnX - 0.2, HallHeight + 1, HallLength - 2> }
    texture { WallRed }
  }
  // cream dado and mouldings along the walls
  box { <-HallHalfWidth - 0.1, 0, -2>, <-HallHalfWidth + 0.05, 1.1, HallLength> texture { Cream } }
  box { <HallHalfWidth - 0.05, 0, -2>, <HallHalfWidth + 0.1, 1.1, HallLength> texture { Cream } }
  box { <-HallHalfWidth, 0, HallLength - 0.05>, <HallHalfWidth, 1.1, HallLength + 0.1> texture { Cream } }
  // upper walls above the colonnade, cream with a frieze band
  box { <-ColumnX - 0.5, ColumnH, -2>, <-ColumnX + 0.5, HallHeight, HallLength> texture { Cream } }
  box { <ColumnX - 0.5, ColumnH, -2>, <ColumnX + 0.5, HallHeight, HallLength> texture { Cream } }
  box { <-ColumnX - 0.52, ColumnH + 0.6, -2>, <-ColumnX + 0.52, ColumnH + 1.4, HallLength> texture { WallPaint(<0.30, 0.24, 0.18>) } }
  box { <ColumnX - 0.52, ColumnH + 0.6, -2>, <ColumnX + 0.52, ColumnH + 1.4, HallLength> texture { WallPaint(<0.30, 0.24, 0.18>) } }
  // aisle ceilings, coffered
  #for (S, -1, 1, 2)
    difference {
      box { <S * ColumnX, ColumnH + 0.0, -2>, <S * HallHalfWidth, ColumnH + 0.5, HallLength> }
      #for (I, 0, 30)
        box { <S * (ColumnX + 0.4), ColumnH - 0.1, I * 1.5 - 1.6>, <S * (HallHalfWidth - 0.3), ColumnH + 0.25, I * 1.5 - 0.5> }
      #end
      texture { Cream }
    }
  #end
  // glazed roof over the nave: thin iron bars and frosted panes
  #for (I, 0, 60)
    box { <-ColumnX, HallHeight - 0.1, I * 0.75 - 2>, <ColumnX, HallHeight, I * 0.75 - 1.95> pigment { rgb 0.15 } }
  #end
  #for (I, -3, 3)
    box { <I * 1.3 - 0.03, HallHeight - 0.15, -2>, <I * 1.3 + 0.03, HallHeight, HallLength> pigment { rgb 0.15 } }
  #end
  box {
    <-ColumnX, HallHeight - 0.05, -2>, <ColumnX, HallHeight - 0.04, HallLength>
    pigment { rgbt <0.96, 0.97, 1.0, 0.55> }
    finish { diffuse 0.3 emission 0.55 }
    no_shadow
  }
}

// the colonnades
#for (I, 0, 9)
  object { HallColumn(ColumnH) translate <-ColumnX, 0, I * ColumnStep + 2> }
  object { HallColumn(ColumnH) translate <ColumnX, 0, I * ColumnStep + 2> }
#end
// architraves on the columns
box { <-ColumnX - 0.5, ColumnH - 0.3, -2>, <-ColumnX + 0.5, ColumnH, HallLength> texture { Marble(<0.93, 0.91, 0.87>, 0.5) } }
box { <ColumnX - 0.5, ColumnH - 0.3, -2>, <ColumnX + 0.5, ColumnH, HallLength> texture { Marble(<0.93, 0.91, 0.87>, 0.5) } }

// a relief cast on the end wall: a row of low figures on a band
#declare Rel = seed(3);
union {
  box { <-5, 4.2, HallLength - 0.2>, <5, 6.2, HallLength - 0.01> }
  #for (I, 0, 11)
    #local X = -4.5 + I * 0.82;
    blob {
      threshold 0.5
      cylinder { <X, 4.4, HallLength - 0.25>, <X + (rand(Rel) - 0.5) * 0.2, 5.5, HallLength - 0.25>, 0.28, 1 }
      sphere { <X + (rand(Rel) - 0.5) * 0.2, 5.7, HallLength - 0.25>, 0.22, 1 }
    }
  #end
  texture { Plaster }
}

// relief casts hung on the side walls between the columns: a plaster slab with a row
// of figures in low relief under a moulded frame
#declare Rel2 = seed(17);
#macro ReliefPanel(W, H)
  union {
    box { <-W / 2 - 0.08, -0.08, -0.1>, <W / 2 + 0.08, H + 0.08, 0> texture { Cream } }
    box { <-W / 2, 0, -0.16>, <W / 2, H, -0.05> texture { Plaster } }
    blob {
      threshold 0.5
      #for (K, 0, int(W / 0.45) - 1)
        #local X = -W / 2 + 0.3 + K * 0.45;
        cylinder { <X, 0.15, -0.16>, <X + (rand(Rel2) - 0.5) * 0.2, H * 0.7, -0.16>, 0.16, 1 }
        sphere { <X + (rand(Rel2) - 0.5) * 0.2, H * 0.82, -0.16>, 0.12, 1 }
        cylinder { <X, H * 0.55, -0.16>, <X + (rand(Rel2) - 0.5) * 0.5, H * 0.4 + rand(Rel2) * 0.3, -0.16>, 0.07, 1 }
      #end
      scale <1, 1, 0.5>
      texture { Plaster }
    }
  }
#end
#for (I, 0, 4)
  object { ReliefPanel(2.6, 1.3) rotate y * 90 translate <-HallHalfWidth + 0.01, 4.2, I * 2 * ColumnStep + 4.2> }
  object { ReliefPanel(2.6, 1.3) rotate y * -90 translate <HallHalfWidth - 0.01, 4.2, I * 2 * ColumnStep + 4.2 + ColumnStep> }
#end

// casts on pedestals between the columns and a large one in the middle of the nave
#macro Pedestal(P, H)
  union {
    box { <-0.5, 0, -0.5>, <0.5, 0.15, 0.5> }
    box { <-0.42, 0.15, -0.42>, <0.42, H - 0.15, 0.42> }
    box { <-0.5, H - 0.15, -0.5>, <0.5, H, 0.5> }
    texture { Marble(<0.45, 0.43, 0.40>, 0.3) }
    translate P
  }
#end

#declare Poses = array[3];
#declare Poses[0] = StandingPose();
#declare Poses[1] = StandingPose();
#declare Poses[1][JRElbow] = <0.28, 1.62, 0.05>;
#declare Poses[1][JRHand] = <0.22, 1.86, 0.02>;
#declare Poses[2] = StandingPose();
#declare Poses[2][JLElbow] = <-0.30, 1.25, -0.18>;
#declare Poses[2][JLHand] = <-0.18, 1.30, -0.36>;

#for (I, 0, 7)
  #local Side = (mod(I, 2) = 0 ? -1 : 1);
  #local Z = floor(I / 2) * 2 * ColumnStep + 4.2 + (Side > 0 ? ColumnStep : 0);
  #local X = Side * (ColumnX + 1.6);
  Pedestal(<X, 0, Z>, 1.1)
  object {
    Statue(Poses[mod(I, 3)], 1.1, Plaster)
    scale 1.25
    rotate y * (-Side * 35)
    translate <X, 1.16, Z>
  }
#end
Pedestal(<0.8, 0, 20>, 1.4)
object { Statue(Poses[1], 1.25, Plaster) scale 1.8 rotate y * 15 translate <0.8, 1.46, 20> }

// two visitors looking at the large cast
#declare Visitor = StandingPose();
#declare VisitorCoat = texture { Cloth(<0.16, 0.17, 0.20>, 0.6) }
#for (I, 0, 1)
  union {
    object { Figure(Visitor, 1.05, Skin, DarkHair, <0, 0, 1>) }
    blob {
      threshold 0.5
      Lump(<0, 1.22, 0>, 0.17, <1.1, 1.3, 0.8>)
      Limb(<0, 1.2, 0>, <0, 0.6, 0>, 0.17)
      Limb(<-0.19, 1.42, 0>, <-0.25, 0.92, 0>, 0.06)
      Limb(<0.19, 1.42, 0>, <0.23, 0.92, -0.04>, 0.06)
      texture { #if (I = 0) VisitorCoat #else Cloth(<0.45, 0.12, 0.10>, 0.6) #end }
    }
    blob {
      threshold 0.5
      Limb(<-0.09, 0.93, 0>, <-0.15, 0.07, 0.04>, 0.075)
      Limb(<0.11, 0.92, 0>, <0.09, 0.06, 0>, 0.075)
      texture { pigment { rgb 0.06 } finish { diffuse 0.6 } }
    }
    rotate y * (180 + I * 25)
    translate <-0.6 + I * 0.65, 0, 16.5 + I * 0.3>
  }
#end

// a bench for the visitors, dark wood
union {
  box { <-1.2, 0.42, -0.25>, <1.2, 0.48, 0.25> }
  box { <-1.1, 0, -0.2>, <-1.0, 0.42, 0.2> }
  box { <1.0, 0, -0.2>, <1.1, 0.42, 0.2> }
  pigment { wood color_map { [0 rgb <0.18, 0.09, 0.05>] [1 rgb <0.28, 0.15, 0.08>] } scale 0.05 turbulence 0.3 }
  finish { specular 0.2 roughness 0.02 }
  translate <0.3, 0, 9>
}
