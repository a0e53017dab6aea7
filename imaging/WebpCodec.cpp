#include "imaging/WebpCodec.h"

#include "imaging/ImageFormat.h"
#include "imaging/ModernStamp.h"
#include "imaging/WebpLib.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace kestrim::imaging {

static_assert(webpMaxSide == WEBP_MAX_DIMENSION);

namespace {

// libwebp's effort for lossy stills (0 fastest .. 6 smallest): its default. A megapixel takes
// under a tenth of a second; 6 takes twice as long for files 2% smaller at the same SSIM.
constexpr int lossyMethod = 4;
// libwebp's lossless preset (0 fastest .. 9 smallest): cwebp's default. On GIF diagrams it takes
// about 0.13 s a megapixel; 9 makes the files 2.5% smaller in 35 times the time.
constexpr int losslessLevel = 6;
// What a decode holds beside its output, per pixel: libwebp's lossless decoder keeps the whole
// frame as ARGB, its lossy one an alpha plane at most.
constexpr std::uint64_t decoderBytesPerPixel = 4;

struct Features {
    int width = 0, height = 0;
    bool animated = false;
};

int statusOf(WebPEncodingError error) {
    switch (error) {
    case VP8_ENC_ERROR_OUT_OF_MEMORY:
    case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY:
    case VP8_ENC_ERROR_BAD_DIMENSION:
    case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
    case VP8_ENC_ERROR_PARTITION_OVERFLOW:
    case VP8_ENC_ERROR_FILE_TOO_BIG:
        return errorTooLarge;
    default:
        return errorBadArgument;
    }
}

bool holdsPixels(const DecodedImage& image) {
    return image.width > 0 && image.height > 0 && image.rgb.size() >= rgbBytes(image.width, image.height);
}

// The encoded still with the program's XMP packet and the ICC profile (when there is one) in chunks
// of their own (an extended-format file).
int withChunks(std::string_view still, const std::vector<std::uint8_t>& icc, std::string& out) {
    WebpMux mux;
    const WebPData image = webpDataOf(still);
    const WebPData profile{icc.data(), icc.size()};
    const WebPData stamp = webpDataOf(kestrimXmp);
    WebpData assembled;
    if (!mux.get() || WebPMuxSetImage(mux.get(), &image, 0) != WEBP_MUX_OK ||
        (!icc.empty() && WebPMuxSetChunk(mux.get(), "ICCP", &profile, 0) != WEBP_MUX_OK) ||
        WebPMuxSetChunk(mux.get(), "XMP ", &stamp, 0) != WEBP_MUX_OK ||
        WebPMuxAssemble(mux.get(), assembled.get()) != WEBP_MUX_OK)
        return errorTooLarge;
    out.assign(assembled.view());
    return 0;
}

// An assembled animation with the program's XMP packet in a chunk of its own.
int withStamp(std::string_view animation, std::string& out) {
    const WebPData data = webpDataOf(animation);
    WebPMux* const mux = WebPMuxCreate(&data, 0);
    const WebPData stamp = webpDataOf(kestrimXmp);
    WebpData assembled;
    const bool done = mux && WebPMuxSetChunk(mux, "XMP ", &stamp, 0) == WEBP_MUX_OK &&
                      WebPMuxAssemble(mux, assembled.get()) == WEBP_MUX_OK;
    WebPMuxDelete(mux);
    if (!done)
        return errorTooLarge;
    out.assign(assembled.view());
    return 0;
}

std::vector<std::uint8_t> iccProfileOf(std::string_view bytes) {
    WebpDemuxer demuxer(bytes);
    std::vector<std::uint8_t> profile;
    WebPChunkIterator chunk{};
    if (demuxer.get() && WebPDemuxGetChunk(demuxer.get(), "ICCP", 1, &chunk))
        profile.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
    return profile;
}

int readFeatures(std::string_view bytes, Features& features) {
    if (!looksLikeWebp(bytes))
        return errorUnknownFormat;
    WebPBitstreamFeatures f{};
    if (WebPGetFeatures(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &f) !=
        VP8_STATUS_OK)
        return errorCorruptImage;
    features = {f.width, f.height, f.has_animation != 0};
    return decodableSize(features.width, features.height) ? 0 : errorTooLarge;
}

std::uint64_t pixelsOf(const Features& f) {
    return static_cast<std::uint64_t>(f.width) * static_cast<std::uint64_t>(f.height);
}

// Plays the first `frames` frames of the file (all when 0) to `take(rgba, endMs)`, once
// `check(info)` has passed the whole; the canvas handed over is the decoder's and lasts until the
// next frame. endMs is when the frame gives way to the next, counted from the start.
template <class Check, class Take>
int play(std::string_view bytes, const Features& features, std::uint32_t frames, Check&& check, Take&& take) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return errorBadArgument;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebpAnimationDecoder decoder(bytes, options);
    WebPAnimInfo info{};
    if (!decoder.get() || !WebPAnimDecoderGetInfo(decoder.get(), &info) || info.frame_count == 0 ||
        info.canvas_width != static_cast<std::uint32_t>(features.width) ||
        info.canvas_height != static_cast<std::uint32_t>(features.height))
        return errorCorruptImage;
    if (int status = check(info))
        return status;
    for (std::uint32_t i = 0; i < (frames == 0 ? info.frame_count : std::min(frames, info.frame_count));
         ++i) {
        std::uint8_t* rgba = nullptr;
        int endMs = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &rgba, &endMs))
            return errorCorruptImage;
        if (int status = take(rgba, endMs))
            return status;
    }
    return 0;
}

RgbaImage copyOf(const std::uint8_t* rgba, const Features& f) {
    RgbaImage out{f.width, f.height, {}};
    out.rgba.assign(rgba, rgba + pixelsOf(f) * 4);
    return out;
}

// Through RGBA whatever the header says of alpha, as the animation decoder does: a lossless
// stream may carry alpha that its header's hint denies.
int decodeStillRgba(std::string_view bytes, const Features& f, RgbaImage& rgba) {
    rgba = RgbaImage{f.width, f.height, {}};
    rgba.rgba.resize(pixelsOf(f) * 4);
    if (!WebPDecodeRGBAInto(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), rgba.rgba.data(),
                            rgba.rgba.size(), f.width * 4))
        return errorCorruptImage;
    return 0;
}

int decodeStill(std::string_view bytes, const Features& f, DecodedImage& out) {
    RgbaImage rgba;
    if (int status = decodeStillRgba(bytes, f, rgba))
        return status;
    out = onWhite(rgba);
    return 0;
}

int decodeFirstFrame(std::string_view bytes, const Features& f, DecodedImage& out) {
    return play(
        bytes, f, 1, [](const WebPAnimInfo&) { return 0; },
        [&](const std::uint8_t* rgba, int) {
            out = onWhite(copyOf(rgba, f));
            return 0;
        });
}

} // namespace

bool looksLikeWebp(std::string_view bytes) {
    return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP";
}

int encodeLossyWebp(const DecodedImage& image, int quality, std::string& out) {
    if (!holdsPixels(image))
        return errorNoImage;
    if (image.width > webpMaxSide || image.height > webpMaxSide)
        return errorTooLarge;
    WebPConfig config;
    WebpPicture picture;
    if (!WebPConfigInit(&config) || !picture.ok())
        return errorBadArgument;
    config.quality = static_cast<float>(std::clamp(quality, 0, 100));
    config.method = lossyMethod;
    config.thread_level = 0; // the caller runs pictures side by side instead
    picture->width = image.width;
    picture->height = image.height;
    if (!WebPPictureImportRGB(picture.get(), image.rgb.data(), image.width * 3))
        return errorTooLarge;
    WebpMemoryOutput output;
    output.attach(*picture.get());
    if (!WebPEncode(&config, picture.get()))
        return statusOf(picture->error_code);
    return withChunks(output.view(), image.iccProfile, out);
}

struct LosslessWebpAnimation::Encoder {
    Encoder(int width, int height, const WebPAnimEncoderOptions& options)
        : animation(width, height, options) {}
    WebpAnimationEncoder animation;
    WebPConfig config{};
};

LosslessWebpAnimation::LosslessWebpAnimation(int width, int height, int loopCount)
    : width_(width), height_(height) {
    WebPAnimEncoderOptions options;
    if (width <= 0 || height <= 0 || width > webpMaxSide || height > webpMaxSide)
        status_ = errorTooLarge;
    else if (!WebPAnimEncoderOptionsInit(&options))
        status_ = errorBadArgument;
    if (status_)
        return;
    options.anim_params.loop_count = loopCount;
    options.anim_params.bgcolor = 0; // browsers start from a transparent canvas, as a GIF does
    options.allow_mixed = 0;         // every frame lossless
    encoder_ = std::make_unique<Encoder>(width, height, options);
    WebPConfig& config = encoder_->config;
    if (!encoder_->animation.get() || !WebPConfigInit(&config) ||
        !WebPConfigLosslessPreset(&config, losslessLevel))
        status_ = errorTooLarge;
    config.thread_level = 0;
}

LosslessWebpAnimation::~LosslessWebpAnimation() = default;

int LosslessWebpAnimation::fail(int status) {
    status_ = status;
    return status;
}

int LosslessWebpAnimation::add(std::span<const std::uint32_t> argb, int durationMs) {
    if (status_)
        return status_;
    if (argb.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) ||
        durationMs < 0 || timestampMs_ + durationMs > INT_MAX)
        return fail(errorBadArgument);
    WebpPicture picture;
    if (!picture.ok())
        return fail(errorBadArgument);
    picture->use_argb = 1;
    picture->width = width_;
    picture->height = height_;
    // Lent, not copied: the encoder copies the frame onto its own canvas before working on it,
    // and writes only the picture's error code.
    picture->argb = const_cast<std::uint32_t*>(argb.data());
    picture->argb_stride = width_;
    if (!WebPAnimEncoderAdd(encoder_->animation.get(), picture.get(), static_cast<int>(timestampMs_),
                            &encoder_->config))
        return fail(statusOf(picture->error_code));
    timestampMs_ += durationMs;
    return 0;
}

int LosslessWebpAnimation::finish(std::string& out) {
    if (status_)
        return status_;
    WebpData assembled;
    if (!WebPAnimEncoderAdd(encoder_->animation.get(), nullptr, static_cast<int>(timestampMs_), nullptr) ||
        !WebPAnimEncoderAssemble(encoder_->animation.get(), assembled.get()))
        return fail(errorBadArgument);
    return withStamp(assembled.view(), out);
}

int decodeWebp(std::string_view bytes, DecodedImage& image, const DecodeLimits& limits) {
    Features f;
    if (int status = readFeatures(bytes, f))
        return status;
    // The RGBA decoded, and an animation's decoder holds a second canvas beside it.
    const std::uint64_t held = pixelsOf(f) * (decoderBytesPerPixel + (f.animated ? 8 : 4));
    if (rgbBytes(f.width, f.height) + held > limits.maxPictureBytes)
        return errorTooLarge;
    DecodedImage out;
    if (int status = f.animated ? decodeFirstFrame(bytes, f, out) : decodeStill(bytes, f, out))
        return status;
    out.iccProfile = iccProfileOf(bytes);
    image = std::move(out);
    return 0;
}

int decodeWebpAnimation(std::string_view bytes, WebpAnimation& animation, const AnimationLimits& limits) {
    Features f;
    if (int status = readFeatures(bytes, f))
        return status;
    const std::uint64_t canvasBytes = pixelsOf(f) * 4;
    if (canvasBytes * 2 + pixelsOf(f) * decoderBytesPerPixel > limits.picture.maxPictureBytes)
        return errorTooLarge;
    WebpAnimation out;
    int previousEndMs = 0;
    const auto check = [&](const WebPAnimInfo& info) {
        out.loopCount = static_cast<int>(std::min<std::uint32_t>(info.loop_count, INT_MAX));
        const std::uint64_t frames = info.frame_count;
        const bool over =
            frames > static_cast<std::uint64_t>(std::max(limits.maxFrames, 0)) ||
            frames * pixelsOf(f) > limits.maxWorkPixels ||
            (frames + 2) * canvasBytes + pixelsOf(f) * decoderBytesPerPixel > limits.picture.maxPictureBytes;
        return over ? errorTooLarge : 0;
    };
    if (!f.animated) {
        // A still is one picture, decoded as decodeWebp decodes it: the animation decoder reads
        // some streams otherwise (an alpha chunk that the header's flag denies).
        WebPAnimInfo one{};
        one.frame_count = 1;
        if (int status = check(one))
            return status;
        out.frames.push_back({});
        if (int status = decodeStillRgba(bytes, f, out.frames.back().canvas))
            return status;
        animation = std::move(out);
        return 0;
    }
    const int status = play(bytes, f, 0, check, [&](const std::uint8_t* rgba, int endMs) {
        out.frames.push_back({copyOf(rgba, f), endMs - previousEndMs});
        previousEndMs = endMs;
        return 0;
    });
    if (status)
        return status;
    animation = std::move(out);
    return 0;
}

} // namespace kestrim::imaging
