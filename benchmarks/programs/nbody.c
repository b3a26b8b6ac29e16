/* N-body: the four giant planets and the sun on double-precision orbits,
   advanced by a simple symplectic step; prints the system's energy before
   and after. The square root is Newton's iteration, written here. */
#include <stdio.h>

#define BODIES 5
#define STEPS 150

static const double pi = 3.141592653589793;
/* Masses are fractions of the sun's mass times 4 pi squared and velocities are per year, units in
   which the gravitational constant is 1. */
#define SOLAR_MASS (4.0 * pi * pi)
#define DAYS_PER_YEAR 365.24

struct body {
    double x, y, z, vx, vy, vz, mass;
};

static struct body bodies[BODIES];

/* Each row is x, y, z, vx, vy, vz and mass, in the order setup reads them; row 0 is the sun, with
   mass 1 before scaling. */
static const double initial[BODIES][7] = {
    { 0, 0, 0, 0, 0, 0, 1 },
    { 4.84143144246472090e+00, -1.16032004402742839e+00, -1.03622044471123109e-01, 1.66007664274403694e-03,
      7.69901118419740425e-03, -6.90460016972063023e-05, 9.54791938424326609e-04 },
    { 8.34336671824457987e+00, 4.12479856412430479e+00, -4.03523417114321381e-01, -2.76742510726862411e-03,
      4.99852801234917238e-03, 2.30417297573763929e-05, 2.85885980666130812e-04 },
    { 1.28943695621391310e+01, -1.51111514016986312e+01, -2.23307578892655734e-01, 2.96460137564761618e-03,
      2.37847173959480950e-03, -2.96589568540237556e-05, 4.36624404335156298e-05 },
    { 1.53796971148509165e+01, -2.59193146099879641e+01, 1.79258772950371181e-01, 2.68067772490389322e-03,
      1.62824170038242295e-03, -9.51592254519715870e-05, 5.15138902046611451e-05 }
};

/* Newton's method starting at or above the root, so guesses fall monotonically; it stops at the
   first guess that does not decrease, or after 40 steps. For x = 4 the guesses are 4, 2.5, 2.05,
   2.0006 and then about 2. */
static double root(double x)
{
    double g = x > 1.0 ? x : 1.0;
    int i;
    for (i = 0; i < 40; i++) {
        double n = (g + x / g) / 2.0;
        if (n >= g)
            break;
        g = n;
    }
    return g;
}

static void setup(void)
{
    int i;
    double px = 0, py = 0, pz = 0;
    for (i = 0; i < BODIES; i++) {
        struct body *b = &bodies[i];
        b->x = initial[i][0];
        b->y = initial[i][1];
        b->z = initial[i][2];
        b->vx = initial[i][3] * DAYS_PER_YEAR;
        b->vy = initial[i][4] * DAYS_PER_YEAR;
        b->vz = initial[i][5] * DAYS_PER_YEAR;
        b->mass = initial[i][6] * SOLAR_MASS;
        px += b->vx * b->mass;
        py += b->vy * b->mass;
        pz += b->vz * b->mass;
    }
    /* The sun gets the opposite of the summed momentum (its own being zero here), making the total
       momentum zero so the centre of mass stays still. */
    bodies[0].vx = -px / SOLAR_MASS;
    bodies[0].vy = -py / SOLAR_MASS;
    bodies[0].vz = -pz / SOLAR_MASS;
}

/* Kinetic energy of every body minus the potential energy of each pair, counted once by taking j
   greater than i. */
static double energy(void)
{
    double e = 0.0;
    int i, j;
    for (i = 0; i < BODIES; i++) {
        struct body *b = &bodies[i];
        e += 0.5 * b->mass * (b->vx * b->vx + b->vy * b->vy + b->vz * b->vz);
        for (j = i + 1; j < BODIES; j++) {
            struct body *c = &bodies[j];
            double dx = b->x - c->x, dy = b->y - c->y, dz = b->z - c->z;
            e -= b->mass * c->mass / root(dx * dx + dy * dy + dz * dz);
        }
    }
    return e;
}

/* All velocities are updated from the pairs first, then all positions from the new velocities.
   Each pair gets equal and opposite impulses, each scaled by the other body's mass; mag is dt over
   the distance cubed. */
static void advance(double dt)
{
    int i, j;
    for (i = 0; i < BODIES; i++) {
        struct body *b = &bodies[i];
        for (j = i + 1; j < BODIES; j++) {
            struct body *c = &bodies[j];
            double dx = b->x - c->x, dy = b->y - c->y, dz = b->z - c->z;
            double d2 = dx * dx + dy * dy + dz * dz;
            double mag = dt / (d2 * root(d2));
            b->vx -= dx * c->mass * mag;
            b->vy -= dy * c->mass * mag;
            b->vz -= dz * c->mass * mag;
            c->vx += dx * b->mass * mag;
            c->vy += dy * b->mass * mag;
            c->vz += dz * b->mass * mag;
        }
    }
    for (i = 0; i < BODIES; i++) {
        struct body *b = &bodies[i];
        b->x += dt * b->vx;
        b->y += dt * b->vy;
        b->z += dt * b->vz;
    }
}

int main(void)
{
    int i;
    setup();
    printf("nbody: energy %.9f\n", energy());
    for (i = 0; i < STEPS; i++)
        advance(0.01);
    printf("nbody: energy %.9f after %d steps\n", energy(), STEPS);
    return 0;
}
