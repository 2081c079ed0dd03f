// The blur laid over a scene already drawn (the end of a run): two half-size Gaussian passes and
// a blend over the sharp frame.
#include <algorithm>
#include <string>

#include "engine/render/backend/gl_renderer_impl.h"
#include "engine/render/backend/scene_shaders.h"

namespace engine::gl {

// Only screens over a blurred scene (the end of a run) use the blur's program, so it is built on
// the first such frame: Mesa keeps about 1 MB for each linked program, which a level played to
// its end without a blur never needs. False when it cannot be built.
bool Renderer::Impl::postPrograms() {
    if (blurProg) return true;
    if (postFailed) return false;
    std::string error;
    blurProg = buildProgram(kQuadVS, kBlurFS, gles, error);
    if (!blurProg) {
        postFailed = true;
        logLine("render: the scene is drawn without its blur: " + error);
        return false;
    }
    glUseProgram(blurProg);
    glUniform1i(glGetUniformLocation(blurProg, "uTex"), 0);
    return true;
}

// Switches the blur's program between a blur pass and the composite (see kBlurFS).
void Renderer::Impl::useBlur(bool composite) {
    glUseProgram(blurProg);
    glUniform1i(glGetUniformLocation(blurProg, "uComposite"), composite ? 1 : 0);
}

// The blur over a scene already drawn into `out`: a half-size copy of it is blurred across
// into A, then down into B, and B is laid over the sharp scene at the camera's blur amount. The
// two half-size targets are all the blur keeps; the sharp scene needs no copy of its own.
void Renderer::Impl::postProcess(const Camera& cam, int width, int height, GLuint out) {
    if (!postPrograms()) return;
    const float blurMix = std::clamp(cam.blurAmount, 0.0f, 1.0f);
    const int bw = std::max(1, width / 2), bh = std::max(1, height / 2);
    blurA.ensure(bw, bh, false);
    blurB.ensure(bw, bh, false);
    blit(out, blurB.fbo, width, height, bw, bh, GL_LINEAR);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(emptyVao);
    useBlur(false);
    GLint uStep = glGetUniformLocation(blurProg, "uStep");
    float radius = 1.0f + 2.0f * blurMix;
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, blurA.fbo);
    glViewport(0, 0, bw, bh);
    glBindTexture(GL_TEXTURE_2D, blurB.color);
    glUniform2f(uStep, radius / bw, 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, blurB.fbo);
    glBindTexture(GL_TEXTURE_2D, blurA.color);
    glUniform2f(uStep, 0, radius / bh);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Blurred * mix + sharp * (1 - mix); the frame's alpha stays as the scene left it.
    glBindFramebuffer(GL_FRAMEBUFFER, out);
    glViewport(0, 0, width, height);
    useBlur(true);
    glBindTexture(GL_TEXTURE_2D, blurB.color);
    glEnable(GL_BLEND);
    glBlendColor(0, 0, 0, blurMix);
    glBlendFuncSeparate(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA, GL_ZERO, GL_ONE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    stats.drawCalls += 3;
    glBindVertexArray(0);
    // At full blur the frame is blurB alone, so a frozen backdrop can be shown from it again.
    const bool hold = cam.blurFrozen && blurMix >= 1;
    heldWidth = hold ? width : 0;
    heldHeight = hold ? height : 0;
    if (hold) ++heldGeneration;
}

// A frozen backdrop shown again: blurB stretched over the whole frame, as the composite at full
// blur leaves it (the scene under it weighs nothing then). False when none is kept at this size.
bool Renderer::Impl::showHeldBlur(int width, int height, GLuint out) {
    if (!holding(width, height)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, out);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao);
    useBlur(true);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, blurB.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glBindVertexArray(0);
    return true;
}

bool Renderer::Impl::holding(int width, int height) {
    return blurB.fbo && heldWidth == width && heldHeight == height && postPrograms();
}

// Frames without a blur keep none of its targets (the end of a run is left behind for good, or
// for a long drive after a continue).
void Renderer::Impl::releaseBlur() {
    heldWidth = heldHeight = 0;
    if (!blurA.fbo && !blurB.fbo) return;
    blurA.destroy();
    blurB.destroy();
}

}  // namespace engine::gl
