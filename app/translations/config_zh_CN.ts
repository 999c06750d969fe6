<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ConfigFileDialog</name>
    <message>
        <source>Config Files (*.Qdx)</source>
        <translation>配置文件 (*.Qdx)</translation>
    </message>
</context>
<context>
    <name>TransferMessages</name>
    <message>
        <source>Complete</source>
        <extracomment>Chinese: five blanks, 读配置完成！, five blanks, CR LF</extracomment>
        <translation>完成</translation>
    </message>
    <message>
        <source>Read the config successfully!</source>
        <translation>     读配置完成！     <byte value="xd" />
</translation>
    </message>
    <message>
        <source>Warn</source>
        <extracomment>Title of the message that a configuration read belongs to the other model</extracomment>
        <translation>完成</translation>
    </message>
    <message>
        <source>     Module type can't match, please choose the right type!     <byte value="xd" />
</source>
        <extracomment>Five blanks before and after the text, then CR LF</extracomment>
        <translation>     模块型号不匹配，请选择正确的型号！     <byte value="xd" />
</translation>
    </message>
    <message>
        <source>Communication failure!</source>
        <extracomment>Chinese: four blanks, 通讯失败！, thirteen blanks, CR LF</extracomment>
        <translation>    通讯失败！             <byte value="xd" />
</translation>
    </message>
    <message>
        <source>Read the config error</source>
        <translation>读配置错误</translation>
    </message>
    <message>
        <source>Module current config</source>
        <translation>模块当前配置</translation>
    </message>
    <message>
        <source>Error</source>
        <extracomment>Chinese: COM口打开错误！ followed by seven blanks
----------
Six trailing blanks in English; the Chinese text has eight
----------
%1 is the number of complete parameter fields in the file, %2 the number a file holds (154)
----------
%1 is the parameter number, %2 the field as it stands in the file
----------
%1 is the module type code of the file (parameter 99)
----------
%1 is the largest size in bytes
----------
%1 is the file name, %2 the system's reason
----------
%1 is the parameter number</extracomment>
        <translation>错误</translation>
    </message>
    <message>
        <source>The COM can't open!</source>
        <translation>COM口打开错误！       </translation>
    </message>
    <message>
        <source>Module type not match!</source>
        <translation>模块类型不匹配！写入配置被终止！</translation>
    </message>
    <message>
        <source>Load in the mistake doCument!      </source>
        <translation>载入错误的文件！        </translation>
    </message>
    <message>
        <source>The file was not loaded: parameter %1 holds "%2", outside 0 to 65535.</source>
        <translation>文件未载入：参数 %1 为“%2”，超出 0 到 65535 的范围。</translation>
    </message>
    <message>
        <source>The file was not loaded: its module type code %1 does not belong to this controller model.</source>
        <translation>文件未载入：其模块类型代码 %1 不属于本控制器型号。</translation>
    </message>
    <message>
        <source>The file was not loaded: it is larger than %1 bytes, too large for a configuration file.</source>
        <translation>文件未载入：文件大于 %1 字节，不是配置文件。</translation>
    </message>
    <message>
        <source>The file %1 could not be read: %2</source>
        <translation>无法读取文件 %1：%2</translation>
    </message>
    <message>
        <source>The file %1 could not be saved: %2. Any earlier file of that name is unchanged.</source>
        <translation>无法保存文件 %1：%2。原有的同名文件未被改动。</translation>
    </message>
    <message>
        <source>The configuration was not saved: the field of parameter %1 holds no valid number.</source>
        <translation>配置未保存：参数 %1 的输入框中没有有效的数字。</translation>
    </message>
    <message>
        <source>The file was not loaded: it holds %1 of %2 parameters; it is cut short or damaged.</source>
        <translation>文件未载入：文件只含 %2 个参数中的 %1 个，已被截断或损坏。</translation>
    </message>
    <message>
        <source>The file was not loaded: parameter %1 holds "%2", which is not a number.</source>
        <translation>文件未载入：参数 %1 的内容 "%2" 不是数字。</translation>
    </message>
    <message>
        <source>The settings in the editor have changed since they were last loaded, read or saved.</source>
        <translation>编辑器中的设置自上次载入、读取或保存后已被修改。</translation>
    </message>
    <message>
        <source>Save them before loading a file?</source>
        <translation>载入文件前保存吗？</translation>
    </message>
    <message>
        <source>Save them before reading the controller's configuration?</source>
        <translation>读取控制器配置前保存吗？</translation>
    </message>
    <message>
        <source>Save them before exiting?</source>
        <translation>退出前保存吗？</translation>
    </message>
    <message>
        <source>Unsaved changes</source>
        <translation>未保存的修改</translation>
    </message>
    <message>
        <source>%1 (changed)</source>
        <extracomment>FileLoad_Label when the editor differs from what it names</extracomment>
        <translation>%1（已修改）</translation>
    </message>
    <message>
        <source>Write to controller</source>
        <translation>写入配置</translation>
    </message>
    <message>
        <source>Write the configuration? Note: %1.</source>
        <extracomment>%1 says that every controller on the line takes the writes</extracomment>
        <translation>写入配置吗？注意：%1。</translation>
    </message>
</context>
<context>
    <name>qdx::ConfigManagerActions</name>
    <message>
        <source>Read from the controller at %1</source>
        <translation>%1 已从控制器读取</translation>
    </message>
    <message>
        <source>Read at %1: the controller is of the other model; the editor is unchanged</source>
        <translation>%1 读取：控制器为另一型号，编辑器未改变</translation>
    </message>
    <message>
        <source>Reading the controller failed at %1; the editor is unchanged</source>
        <translation>%1 读取控制器失败，编辑器未改变</translation>
    </message>
    <message>
        <source>Written to the controller at %1</source>
        <translation>%1 已写入控制器</translation>
    </message>
    <message>
        <source>Write cancelled at %1 (values written: %2); the controller holds part of the configuration</source>
        <translation>%1 写入已取消（已写入 %2 个值），控制器只有部分配置</translation>
    </message>
    <message>
        <source>Write failed at %1: the port cannot be opened; nothing written</source>
        <translation>%1 写入失败：无法打开串口，未写入任何值</translation>
    </message>
    <message>
        <source>Write failed at %1: the controller did not answer; nothing written</source>
        <translation>%1 写入失败：控制器无应答，未写入任何值</translation>
    </message>
    <message>
        <source>Write refused at %1: the module type does not match; nothing written</source>
        <translation>%1 写入被拒绝：模块类型不匹配，未写入任何值</translation>
    </message>
    <message>
        <source>Write failed at %1 (values written: %2)</source>
        <translation>%1 写入失败（已写入 %2 个值）</translation>
    </message>
    <message>
        <source>Loaded %1 at %2</source>
        <translation>%2 已载入 %1</translation>
    </message>
    <message>
        <source>Loading %1 failed at %2; the editor is unchanged</source>
        <translation>%2 载入 %1 失败，编辑器未改变</translation>
    </message>
    <message>
        <source>Saved %1 at %2</source>
        <translation>%2 已保存 %1</translation>
    </message>
    <message>
        <source>Saving %1 failed at %2</source>
        <translation>%2 保存 %1 失败</translation>
    </message>
    <message>
        <source>Write refused at %1: other modules share the line; nothing written</source>
        <translation>%1 写入被拒绝：这条线上还有其他模块；未写入任何参数</translation>
    </message>
    <message>
        <source>Write stopped at %1: more than one controller took the values (values written: %2)</source>
        <translation>%1 写入已停止：不止一台控制器接收了这些值（已写入：%2）</translation>
    </message>
    <message>
        <source>Write not started at %1; nothing written</source>
        <translation>%1 未开始写入；未写入任何参数</translation>
    </message>
    <message>
        <source>Loading %1 failed at %2: it is a configuration of the %3, and this login is for the %4; the editor is unchanged</source>
        <translation>%2 载入 %1 失败：这是 %3 的配置，本次登录选的是 %4；编辑器未改变</translation>
    </message>
</context>
<context>
    <name>qdx::ConfigManagerPage</name>
    <message>
        <source>Read from controller</source>
        <translation>读取配置</translation>
    </message>
    <message>
        <source>Write to controller</source>
        <translation>写入配置</translation>
    </message>
    <message>
        <source>Load from disk</source>
        <translation>载入配置</translation>
    </message>
    <message>
        <source>Save to disk</source>
        <translation>保存配置</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>载入文件</translation>
    </message>
    <message>
        <source>Access level</source>
        <translation>操作级别</translation>
    </message>
    <message>
        <source>Module type</source>
        <translation>模块类型</translation>
    </message>
</context>
<context>
    <name>qdx::DeliverDialog</name>
    <message>
        <source>File transfer progress</source>
        <translation>文件传送进程</translation>
    </message>
    <message>
        <source>Write progress</source>
        <translation>写入进程</translation>
    </message>
    <message>
        <source>Have already completed</source>
        <translation>已经完成</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>qdx::Reminder</name>
    <message>
        <source>HINT</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Write the config successfully!</source>
        <translation>写入完成</translation>
    </message>
</context>
</TS>