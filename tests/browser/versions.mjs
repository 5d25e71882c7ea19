// The oldest version of each engine that the page's checks are known to pass in. Older ones lack
// calls the checks make (Firefox ESR 140 has no BiDi emulation.setScreenOrientationOverride,
// which puppeteer's setViewport sends), so their checks are left out, with a note naming the
// version found, as a check is left out where its tool is missing.
export const oldest = { firefox: '153', webkit: '2.50' };
export const engineNames = { firefox: 'Firefox ESR', webkit: 'WebKitGTK' };

// Whether a version such as "140.12.0esr" or "2.48.3" comes before another, part by number.
export function older(version, than) {
    const parts = (text) => text.split('.').map((part) => parseInt(part, 10) || 0);
    const [a, b] = [parts(version), parts(than)];
    for (let i = 0; i < Math.max(a.length, b.length); ++i) {
        if ((a[i] ?? 0) !== (b[i] ?? 0)) {
            return (a[i] ?? 0) < (b[i] ?? 0);
        }
    }
    return false;
}
