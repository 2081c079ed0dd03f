"""Compares two PNG pictures inside a browser page (its canvas decodes them), so the tests need
no image library: the share of pixels whose largest channel difference passes a threshold, and
the mean difference per channel."""
import base64

COMPARE = """(async (a, b, threshold) => {
  const load = async (png) => { const img = new Image(); img.src = 'data:image/png;base64,' + png;
    await img.decode(); const c = document.createElement('canvas'); c.width = img.width;
    c.height = img.height; const g = c.getContext('2d'); g.drawImage(img, 0, 0);
    return g.getImageData(0, 0, img.width, img.height); };
  const pa = await load(a), pb = await load(b);
  if (pa.width !== pb.width || pa.height !== pb.height)
    return {error: 'sizes differ: ' + pa.width + 'x' + pa.height + ' and ' + pb.width + 'x' + pb.height};
  let over = 0, sum = 0;
  for (let i = 0; i < pa.data.length; i += 4) {
    let worst = 0;
    for (let k = 0; k < 3; ++k) { const d = Math.abs(pa.data[i + k] - pb.data[i + k]); sum += d; worst = Math.max(worst, d); }
    if (worst > threshold) ++over;
  }
  const n = pa.width * pa.height;
  return {over: over / n, mean: sum / (3 * n), width: pa.width, height: pa.height};
})"""


def compare(page, png_a, png_b, threshold=32):
    """{'over': share of pixels off by more than threshold in some channel, 'mean': mean
    difference per channel (0..255), 'width', 'height'} of two PNGs of the same size."""
    a = base64.b64encode(png_a).decode()
    b = base64.b64encode(png_b).decode()
    result = page.evaluate("%s(%r, %r, %d)" % (COMPARE, a, b, threshold), await_promise=True, timeout=60)
    if "error" in result:
        raise AssertionError(result["error"])
    return result
