// Registration, lookup and inspection of programs; creation of patched programs.
#include "gxm/program_registry.h"
#include "gxm/test_counters.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

namespace kivhost::gxm {
namespace {

// The mutex guards both the id counter and the map, which are shared by all patchers.
struct Registry {
    std::mutex mutex;
    // Starts at 1, which leaves 0 free as the id reported by a failed registration.
    KivGxmShaderPatcherId next_id = 1;
    // Holds one reference to each record. Patched programs hold their own, so a record can outlive
    // its entry here.
    std::map<KivGxmShaderPatcherId, std::shared_ptr<KivGxmProgram>> by_id;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Patched programs live in the patcher's host memory when the caller gave allocation callbacks.
template <typename T>
T* NewInHostMemory(const KivGxmShaderPatcher* patcher) {
    // Both branches report failure as null instead of throwing.
    void* memory = patcher->params.hostAllocCallback
                       ? patcher->params.hostAllocCallback(uint32_t(sizeof(T)))
                       : ::operator new(sizeof(T), std::nothrow);
    // The parentheses value-initialise the object, so plain fields such as the serial start at
    // zero rather than with whatever the host memory held.
    return memory ? new (memory) T() : nullptr;
}

// Needs the patcher the object was created with. Each direction tests only its own callback, so
// the two callbacks must be given together. The destructor is called by hand because the memory
// did not come from a plain new expression.
template <typename T>
void DeleteInHostMemory(const KivGxmShaderPatcher* patcher, T* object) {
    object->~T();
    if (patcher->params.hostFreeCallback) {
        patcher->params.hostFreeCallback(object);
    } else {
        ::operator delete(object);
    }
}

}  // namespace

// Returns a counted reference taken under the lock, so the program stays alive for the caller even
// if another thread unregisters it straight afterwards.
std::shared_ptr<const KivGxmProgram> ProgramById(KivGxmShaderPatcherId id) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto it = registry.by_id.find(id);
    return it == registry.by_id.end() ? nullptr : it->second;
}

std::shared_ptr<const KivGxmProgram> ResolveProgram(const KivGxmProgram* program) {
    if (!program) return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (const auto& [id, record] : registry.by_id) {
        // The argument is only compared as an address, never read, because it may point at raw
        // binary bytes rather than a record. When one binary was registered twice, the lowest id
        // wins, as the map is walked in id order.
        if (record.get() == program || record->binary == program) return record;
    }
    return nullptr;
}

}  // namespace kivhost::gxm

using kivhost::gxm::ProgramById;
using kivhost::gxm::ResolveProgram;

extern "C" {

int kivGxmShaderPatcherCreate(const KivGxmShaderPatcherParams* params,
                              KivGxmShaderPatcher** patcher) {
    if (!params || !patcher) return KIV_GXM_ERROR_INVALID_POINTER;
    // The parameters are copied, so the caller's structure need not outlive this call.
    auto* created = new (std::nothrow) KivGxmShaderPatcher{*params, {}};
    if (!created) return KIV_GXM_ERROR_OUT_OF_MEMORY;
    *patcher = created;
    return 0;
}

int kivGxmShaderPatcherDestroy(KivGxmShaderPatcher* patcher) {
    if (!patcher) return KIV_GXM_ERROR_INVALID_POINTER;
    // Each call removes the id it is given from the list, which ends the loop. Patched programs
    // are not released here; they must be released earlier, since their release reads this
    // patcher's callbacks.
    while (!patcher->registered.empty()) {
        kivGxmShaderPatcherUnregisterProgram(patcher, patcher->registered.back());
    }
    delete patcher;
    return 0;
}

int kivGxmShaderPatcherRegisterProgram(KivGxmShaderPatcher* patcher,
                                       const KivGxmProgram* programHeader,
                                       KivGxmShaderPatcherId* id) {
    if (!patcher || !programHeader || !id) {
        // A caller who passed an id pointer gets 0 on every failure, including this one.
        if (id) *id = 0;
        return KIV_GXM_ERROR_INVALID_POINTER;
    }
    *id = 0;
    auto record = std::make_shared<KivGxmProgram>();
    std::string error;
    // Decoding runs before the lock is taken, so a malformed binary neither uses up an id nor
    // holds up other threads.
    if (!kivhost::gxm::DecodeProgram(programHeader, &record->content, &error)) {
        std::fprintf(stderr, "kivGxmShaderPatcherRegisterProgram: %s\n", error.c_str());
        return KIV_GXM_ERROR_INVALID_PROGRAM;
    }
    // Kept as an address for ResolveProgram to compare; the decoded content is a copy.
    record->binary = programHeader;
    // Lookups hand out pointers into this vector, so it must not change once the record is
    // published below.
    for (const auto& info : record->content.parameters) record->parameters.push_back({info});
    auto& registry = kivhost::gxm::TheRegistry();
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        record->id = registry.next_id++;
        registry.by_id[record->id] = record;
    }
    // The patcher's own list is outside the registry's mutex, so calls that change one patcher
    // must not overlap.
    patcher->registered.push_back(record->id);
    *id = record->id;
    return 0;
}

int kivGxmShaderPatcherUnregisterProgram(KivGxmShaderPatcher* patcher, KivGxmShaderPatcherId id) {
    if (!patcher) return KIV_GXM_ERROR_INVALID_POINTER;
    auto& ids = patcher->registered;
    for (auto it = ids.begin(); it != ids.end(); ++it) {
        // Only the patcher that registered an id can remove it; an id belonging to another patcher
        // falls through to the invalid-value result.
        if (*it != id) continue;
        ids.erase(it);
        auto& registry = kivhost::gxm::TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        // Drops the registry's reference only. Patched programs made from the record keep working,
        // but it can no longer be found by id or pointer.
        registry.by_id.erase(id);
        return 0;
    }
    return KIV_GXM_ERROR_INVALID_VALUE;
}

const KivGxmProgram* kivGxmShaderPatcherGetProgramFromId(KivGxmShaderPatcherId id) {
    // The temporary reference ends here, so the pointer is borrowed: it lasts while the program
    // stays registered or a patched program holds it.
    return ProgramById(id).get();
}

int kivGxmShaderPatcherSetFragmentTextureFormat(KivGxmShaderPatcher* patcher, uint32_t unit,
                                                KivGxmTextureFormat format) {
    return patcher ? 0 : KIV_GXM_ERROR_INVALID_POINTER;
}

int kivGxmShaderPatcherCreateVertexProgram(KivGxmShaderPatcher* patcher,
                                           KivGxmShaderPatcherId programId,
                                           const KivGxmVertexAttribute* attributes,
                                           uint32_t attributeCount,
                                           const KivGxmVertexStream* streams, uint32_t streamCount,
                                           KivGxmVertexProgram** vertexProgram) {
    // A null array is accepted when its count is 0.
    if (!patcher || !vertexProgram || (attributeCount && !attributes) ||
        (streamCount && !streams)) {
        return KIV_GXM_ERROR_INVALID_POINTER;
    }
    *vertexProgram = nullptr;
    auto program = ProgramById(programId);
    if (!program) return KIV_GXM_ERROR_INVALID_VALUE;
    if (program->content.fragment) return KIV_GXM_ERROR_INVALID_PROGRAM;
    if (attributeCount > 16 || streamCount > 16) return KIV_GXM_ERROR_INVALID_VALUE;
    for (uint32_t i = 0; i < attributeCount; ++i) {
        // With 2 streams, stream indices 0 and 1 pass and 2 is refused; with no streams, any
        // attribute is refused.
        if (attributes[i].streamIndex >= streamCount || attributes[i].format > 9 ||
            attributes[i].componentCount < 1 || attributes[i].componentCount > 4) {
            return KIV_GXM_ERROR_INVALID_VALUE;
        }
    }
    auto* created = kivhost::gxm::NewInHostMemory<KivGxmVertexProgram>(patcher);
    if (!created) return KIV_GXM_ERROR_OUT_OF_MEMORY;
    static std::atomic<uint64_t> next_serial{1};
    // The first program gets 1, so no finished program carries serial 0.
    created->serial = next_serial.fetch_add(1);
    // This reference keeps the decoded program alive after it is unregistered.
    created->program = program;
    // Attributes and streams are copied, so the caller may free both arrays after the call.
    created->attributes.assign(attributes, attributes + attributeCount);
    created->streams.assign(streams, streams + streamCount);
    *vertexProgram = created;
    ++kivhost::gxm::Counters().vertexProgramsCreated;
    return 0;
}

int kivGxmShaderPatcherCreateFragmentProgram(KivGxmShaderPatcher* patcher,
                                             KivGxmShaderPatcherId programId, uint32_t outputFormat,
                                             KivGxmMultisampleMode multisampleMode,
                                             const KivGxmBlendInfo* blendInfo,
                                             const KivGxmProgram* vertexProgram,
                                             KivGxmFragmentProgram** fragmentProgram) {
    if (!patcher || !fragmentProgram) return KIV_GXM_ERROR_INVALID_POINTER;
    *fragmentProgram = nullptr;
    auto program = ProgramById(programId);
    if (!program) return KIV_GXM_ERROR_INVALID_VALUE;
    if (!program->content.fragment) return KIV_GXM_ERROR_INVALID_PROGRAM;
    auto* created = kivhost::gxm::NewInHostMemory<KivGxmFragmentProgram>(patcher);
    if (!created) return KIV_GXM_ERROR_OUT_OF_MEMORY;
    created->program = program;
    // Without blend info, all colour channels are written and the remaining fields are zero.
    created->blend =
        blendInfo ? *blendInfo : KivGxmBlendInfo{KIV_GXM_COLOR_MASK_ALL, 0, 0, 0, 0, 0, 0};
    // One function other than none, for colour or alpha, is enough. Blend info that only narrows
    // the colour mask leaves blending off while the mask is still stored.
    created->blend_enabled = blendInfo && (blendInfo->colorFunc != KIV_GXM_BLEND_FUNC_NONE ||
                                           blendInfo->alphaFunc != KIV_GXM_BLEND_FUNC_NONE);
    *fragmentProgram = created;
    ++kivhost::gxm::Counters().fragmentProgramsCreated;
    return 0;
}

int kivGxmShaderPatcherReleaseVertexProgram(KivGxmShaderPatcher* patcher,
                                            KivGxmVertexProgram* vertexProgram) {
    if (!patcher || !vertexProgram) return KIV_GXM_ERROR_INVALID_POINTER;
    // Also drops the reference to the registered program, which frees the record if it was the
    // last one.
    kivhost::gxm::DeleteInHostMemory(patcher, vertexProgram);
    return 0;
}

int kivGxmShaderPatcherReleaseFragmentProgram(KivGxmShaderPatcher* patcher,
                                              KivGxmFragmentProgram* fragmentProgram) {
    if (!patcher || !fragmentProgram) return KIV_GXM_ERROR_INVALID_POINTER;
    kivhost::gxm::DeleteInHostMemory(patcher, fragmentProgram);
    return 0;
}

const KivGxmProgram* kivGxmVertexProgramGetProgram(const KivGxmVertexProgram* vertexProgram) {
    // Borrowed from the vertex program, and valid at least as long as that lives.
    return vertexProgram ? vertexProgram->program.get() : nullptr;
}

const KivGxmProgramParameter* kivGxmProgramFindParameterByName(const KivGxmProgram* program,
                                                               const char* name) {
    // Accepts either the record or the registered binary. The reference is local, so the parameter
    // returned below lasts only as long as something else holds the record.
    auto record = ResolveProgram(program);
    if (!record || !name) return nullptr;
    for (const auto& param : record->parameters) {
        if (param.info.name == name) return &param;
    }
    return nullptr;
}

const KivGxmProgramParameter* kivGxmProgramFindParameterBySemantic(const KivGxmProgram* program,
                                                                   uint32_t semantic,
                                                                   uint32_t index) {
    auto record = ResolveProgram(program);
    // Refused up front, since otherwise the first attribute without a semantic could match.
    if (!record || semantic == KIV_GXM_PARAMETER_SEMANTIC_NONE) return nullptr;
    for (const auto& param : record->parameters) {
        // Semantics are matched on attributes only; uniforms and samplers are passed over even
        // when the numbers agree.
        if (param.info.category == KIV_GXM_PARAMETER_CATEGORY_ATTRIBUTE &&
            param.info.semantic == semantic && param.info.semantic_index == index) {
            return &param;
        }
    }
    return nullptr;
}

uint32_t kivGxmProgramParameterGetCategory(const KivGxmProgramParameter* parameter) {
    // Cannot be mistaken for a real category, as decoding refuses values above 2.
    return parameter ? parameter->info.category : 0xFFFFFFFFu;
}

uint32_t kivGxmProgramParameterGetResourceIndex(const KivGxmProgramParameter* parameter) {
    // Real indices have 16 bits, so this value stands apart from all of them.
    return parameter ? parameter->info.resource_index : 0xFFFFFFFFu;
}

}  // extern "C"
